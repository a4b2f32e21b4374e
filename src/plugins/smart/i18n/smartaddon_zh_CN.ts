<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plugin::smart::Attacher</name>
    <message>
        <source>Attaches an object</source>
        <translation>安装一个对象</translation>
    </message>
    <message>
        <source>Attachment parent</source>
        <translation>安装的父对象</translation>
    </message>
    <message>
        <source>Attachment child</source>
        <translation>安装的子对象</translation>
    </message>
    <message>
        <source>Set to true to move the child to the parent&apos;s frame</source>
        <translation>设为 true 时把子对象移到父对象的坐标系</translation>
    </message>
    <message>
        <source>If mount is true, specify the mount position in the parent&apos;s frame</source>
        <translation>Mount 为 true 时，指定在父对象坐标系中的安装位置</translation>
    </message>
    <message>
        <source>If mount is true, specify the mount orientation in the parent&apos;s frame</source>
        <translation>Mount 为 true 时，指定在父对象坐标系中的安装方向</translation>
    </message>
    <message>
        <source>Set to high (1) to create the attachment</source>
        <translation>设为高 (1) 时创建安装</translation>
    </message>
    <message>
        <source>Output an impulse when the operation is completed</source>
        <translation>操作完成时输出一个脉冲</translation>
    </message>
</context>
<context>
    <name>plugin::smart::Detacher</name>
    <message>
        <source>Detaches an attached object</source>
        <translation>拆除一个已安装的对象</translation>
    </message>
    <message>
        <source>The attached object</source>
        <translation>已安装的对象</translation>
    </message>
    <message>
        <source>If false, the attached object is returned to the original position</source>
        <translation>为 false 时，已安装的对象回到原来的位置</translation>
    </message>
    <message>
        <source>Set to high (1) to remove the attachment</source>
        <translation>设为高 (1) 时拆除安装</translation>
    </message>
    <message>
        <source>Output an impulse when the operation is completed</source>
        <translation>操作完成时输出一个脉冲</translation>
    </message>
</context>
<context>
    <name>plugin::smart::LinearMover</name>
    <message>
        <source>Moves an object in a linear path</source>
        <translation>沿直线移动一个对象</translation>
    </message>
    <message>
        <source>Object to move</source>
        <translation>要移动的对象</translation>
    </message>
    <message>
        <source>Direction to move the object</source>
        <translation>对象的移动方向</translation>
    </message>
    <message>
        <source>Coordinate system in which values are specified</source>
        <translation>数值所在的坐标系</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Set to high (1) to start moving the object</source>
        <translation>设为高 (1) 时开始移动对象</translation>
    </message>
</context>
<context>
    <name>plugin::smart::RangedLinearMover</name>
    <message>
        <source>Moves an object a specified distance</source>
        <translation>将对象移动指定的距离</translation>
    </message>
    <message>
        <source>Object to move</source>
        <translation>要移动的对象</translation>
    </message>
    <message>
        <source>Direction to move the object</source>
        <translation>对象的移动方向</translation>
    </message>
    <message>
        <source>Coordinate system in which values are specified</source>
        <translation>数值所在的坐标系</translation>
    </message>
    <message>
        <source>Distance to move the object</source>
        <translation>对象的移动距离</translation>
    </message>
    <message>
        <source>Time for the movement</source>
        <translation>移动所用的时间</translation>
    </message>
    <message>
        <source>Set to high (1) to start moving the object</source>
        <translation>设为高 (1) 时开始移动对象</translation>
    </message>
    <message>
        <source>Output an impulse when the movement is completed</source>
        <translation>移动完成时输出一个脉冲</translation>
    </message>
    <message>
        <source>Goes high (1) during the movement</source>
        <translation>移动期间为高 (1)</translation>
    </message>
</context>
<context>
    <name>plugin::smart::Queue</name>
    <message>
        <source>Represents a queue of objects that can be manipulated as a group</source>
        <translation>表示一个可作为整体操作的对象队列</translation>
    </message>
    <message>
        <source>Object to enqueue</source>
        <translation>要加入队列的对象</translation>
    </message>
    <message>
        <source>First object in queue</source>
        <translation>队列中的第一个对象</translation>
    </message>
    <message>
        <source>Queue of ObjectId</source>
        <translation>对象 ID 的队列</translation>
    </message>
    <message>
        <source>The number of objects in the queue</source>
        <translation>队列中的对象数</translation>
    </message>
    <message>
        <source>Adds the Back object to the queue</source>
        <translation>把 Back 对象加入队列</translation>
    </message>
    <message>
        <source>Removes the Front object from the queue</source>
        <translation>从队列中移除 Front 对象</translation>
    </message>
    <message>
        <source>Clears the queue</source>
        <translation>清空队列</translation>
    </message>
    <message>
        <source>Removes the Front object from the queue and from the station</source>
        <translation>从队列和工作站中移除 Front 对象</translation>
    </message>
    <message>
        <source>Clears the queue and removes all objects from the station</source>
        <translation>清空队列并从工作站中移除所有对象</translation>
    </message>
</context>
<context>
    <name>plugin::smart::LogicGate</name>
    <message>
        <source>Performs a logic operation on digital signals</source>
        <translation>对数字信号进行逻辑运算</translation>
    </message>
    <message>
        <source>Logic operator</source>
        <translation>逻辑运算符</translation>
    </message>
    <message>
        <source>Time to delay</source>
        <translation>延迟时间</translation>
    </message>
    <message>
        <source>First input</source>
        <translation>第一个输入</translation>
    </message>
    <message>
        <source>Second input</source>
        <translation>第二个输入</translation>
    </message>
    <message>
        <source>Result of the logic operation</source>
        <translation>逻辑运算的结果</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Empty smart component</source>
        <translation>空的智能组件</translation>
    </message>
</context>
<context>
    <name>plugin::smart::PulseGenerator</name>
    <message>
        <source>Pulses a digital siganl at a specified inerval during simulation</source>
        <translation>在仿真中按指定间隔发出数字信号脉冲</translation>
    </message>
    <message>
        <source>Time to pass before the first pulse</source>
        <translation>第一个脉冲之前经过的时间</translation>
    </message>
    <message>
        <source>Interval between pulses</source>
        <translation>脉冲之间的间隔</translation>
    </message>
    <message>
        <source>Specifies if the signal should be pulsed repeatedly or only once</source>
        <translation>指定信号是重复脉冲还是只脉冲一次</translation>
    </message>
    <message>
        <source>The current time</source>
        <translation>当前时间</translation>
    </message>
    <message>
        <source>Set to high (1) to activate the timer</source>
        <translation>设为高 (1) 以启动计时器</translation>
    </message>
    <message>
        <source>Set to high (1) to reset the current time</source>
        <translation>设为高 (1) 以重置当前时间</translation>
    </message>
    <message>
        <source>Goes high (1) and then low (0) at the specified interval</source>
        <translation>按指定间隔先变高 (1) 再变低 (0)</translation>
    </message>
</context>
<context>
    <name>plugin::smart::PoseMover</name>
    <message>
        <source>Moves the joints of a mechanism to a predefined pose</source>
        <translation>将机构的关节移动到预定义姿态</translation>
    </message>
    <message>
        <source>Mechanism to move</source>
        <translation>要移动的机构</translation>
    </message>
    <message>
        <source>Pose to move to</source>
        <translation>要移动到的姿态</translation>
    </message>
    <message>
        <source>Time for the operation</source>
        <translation>操作所需时间</translation>
    </message>
    <message>
        <source>Set to high (1) to start or resume the movement</source>
        <translation>设为高 (1) 以开始或继续运动</translation>
    </message>
    <message>
        <source>Set to high (1) to pause the movement</source>
        <translation>设为高 (1) 以暂停运动</translation>
    </message>
    <message>
        <source>Set to high (1) to cancel the movement</source>
        <translation>设为高 (1) 以取消运动</translation>
    </message>
    <message>
        <source>Output an impulse when the movement is completed</source>
        <translation>运动完成时输出一个脉冲</translation>
    </message>
    <message>
        <source>Goes high (1) during the movement</source>
        <translation>运动期间为高 (1)</translation>
    </message>
    <message>
        <source>Goes high (1) when the movement is paused</source>
        <translation>运动暂停时为高 (1)</translation>
    </message>
    <message>
        <source>Invalid value exists for property &apos;Pose&apos; of %1</source>
        <translation>%1 的属性“Pose”存在无效值</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Spray on the designated object</source>
        <translation>在指定对象上喷涂</translation>
    </message>
    <message>
        <source>Id of the designated object</source>
        <translation>指定对象的 Id</translation>
    </message>
    <message>
        <source>Show the preview cone if set to true</source>
        <translation>为 true 时显示预览锥体</translation>
    </message>
    <message>
        <source>The spraying color</source>
        <translation>喷涂颜色</translation>
    </message>
    <message>
        <source>The spraying rate</source>
        <translation>喷涂速率</translation>
    </message>
    <message>
        <source>The distance from nozzle to part</source>
        <translation>喷嘴到零件的距离</translation>
    </message>
    <message>
        <source>The diameter of the nozzle</source>
        <translation>喷嘴直径</translation>
    </message>
    <message>
        <source>The max distance that the paint can reach</source>
        <translation>涂料能到达的最大距离</translation>
    </message>
    <message>
        <source>The X pattern value when paint reach the max distance</source>
        <translation>涂料到达最大距离时的 X 方向图样值</translation>
    </message>
    <message>
        <source>The Y pattern value when paint reach the max distance</source>
        <translation>涂料到达最大距离时的 Y 方向图样值</translation>
    </message>
    <message>
        <source>Set to high (1) to activate the spray</source>
        <translation>设为高 (1) 以启动喷涂</translation>
    </message>
    <message>
        <source>Set to high (1) to remove spray effect</source>
        <translation>设为高 (1) 以清除喷涂效果</translation>
    </message>
</context>
<context>
    <name>plugin::smart::Counter</name>
    <message>
        <source>Increases or decreases a property value</source>
        <translation>增加或减少属性值</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>计数</translation>
    </message>
    <message>
        <source>Set to high (1) to increase the count</source>
        <translation>设为高 (1) 时增加计数</translation>
    </message>
    <message>
        <source>Set to high (1) to decrease the count</source>
        <translation>设为高 (1) 时减少计数</translation>
    </message>
    <message>
        <source>Set to high (1) to reset the count to zero</source>
        <translation>设为高 (1) 时将计数清零</translation>
    </message>
</context>
<context>
    <name>plugin::smart::Source</name>
    <message>
        <source>Creates a copy of an object</source>
        <translation>创建对象的副本</translation>
    </message>
    <message>
        <source>The object to copy</source>
        <translation>要复制的对象</translation>
    </message>
    <message>
        <source>Contains the copied object</source>
        <translation>包含复制出的对象</translation>
    </message>
    <message>
        <source>Where to add the copy, or null if it should have the same parent as Source</source>
        <translation>副本添加到的位置；为空时与源对象的父对象相同</translation>
    </message>
    <message>
        <source>Position of the copy relative to the parent</source>
        <translation>副本相对于父对象的位置</translation>
    </message>
    <message>
        <source>Orientation of the copy relative to the parent</source>
        <translation>副本相对于父对象的方向</translation>
    </message>
    <message>
        <source>Marks copies created during simulation as temporary. Use this to avoid memory problems</source>
        <translation>将仿真期间创建的副本标记为临时副本，以避免内存问题</translation>
    </message>
    <message>
        <source>Set to high (1) to create the copy</source>
        <translation>设为高 (1) 时创建副本</translation>
    </message>
    <message>
        <source>Output an impulse when the operation is completed</source>
        <translation>操作完成时输出一个脉冲</translation>
    </message>
</context>
<context>
    <name>EditSmartComponentPane</name>
    <message>
        <source>Smart Component editor</source>
        <translation>Smart 组件编辑器</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Create %1</source>
        <translation>创建 %1</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>删除 %1</translation>
    </message>
    <message>
        <source>Copy %1</source>
        <translation>复制 %1</translation>
    </message>
    <message>
        <source>Import %1</source>
        <translation>导入 %1</translation>
    </message>
    <message>
        <source>Bind %1 to %2</source>
        <translation>绑定 %1 到 %2</translation>
    </message>
    <message>
        <source>Modify binding %1 to %2</source>
        <translation>修改绑定 %1 到 %2</translation>
    </message>
    <message>
        <source>Delete binding %1 to %2</source>
        <translation>删除绑定 %1 到 %2</translation>
    </message>
    <message>
        <source>Connect %1 to %2</source>
        <translation>连接 %1 到 %2</translation>
    </message>
    <message>
        <source>Modify connection %1 to %2</source>
        <translation>修改连接 %1 到 %2</translation>
    </message>
    <message>
        <source>Delete connection %1 to %2</source>
        <translation>删除连接 %1 到 %2</translation>
    </message>
    <message>
        <source>Move connection %1 to %2 up</source>
        <translation>上移连接 %1 到 %2</translation>
    </message>
</context>
<context>
    <name>EditSmartComponentPane</name>
    <message>
        <source>Add I/O Connection</source>
        <translation>添加 I/O 连接</translation>
    </message>
    <message>
        <source>Add Binding</source>
        <translation>添加绑定</translation>
    </message>
    <message>
        <source>I/O Connections</source>
        <translation>I/O 连接</translation>
    </message>
    <message>
        <source>Bindings</source>
        <translation>绑定</translation>
    </message>
</context>
<context>
    <name>CreateConnectionPane</name>
    <message>
        <source>Source Object</source>
        <translation>源对象</translation>
    </message>
    <message>
        <source>Source Signal</source>
        <translation>源信号</translation>
    </message>
    <message>
        <source>Target Object</source>
        <translation>目标对象</translation>
    </message>
    <message>
        <source>Target Signal</source>
        <translation>目标信号</translation>
    </message>
    <message>
        <source>No signal to connect</source>
        <translation>没有可连接的信号</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>CreateBindingPane</name>
    <message>
        <source>Source Object</source>
        <translation>源对象</translation>
    </message>
    <message>
        <source>Source Property</source>
        <translation>源属性</translation>
    </message>
    <message>
        <source>Target Object</source>
        <translation>目标对象</translation>
    </message>
    <message>
        <source>Target Property</source>
        <translation>目标属性</translation>
    </message>
    <message>
        <source>No property to bind</source>
        <translation>没有可绑定的属性</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Add Binding: </source>
        <translation>添加绑定: </translation>
    </message>
    <message>
        <source>Edit Binding: </source>
        <translation>编辑绑定: </translation>
    </message>
</context>
<context>
    <name>plugin::smart::CreateSignalConnectionModel</name>
    <message>
        <source>Add I/O Connection: </source>
        <translation>添加 I/O 连接: </translation>
    </message>
    <message>
        <source>Edit I/O Connection: </source>
        <translation>编辑 I/O 连接: </translation>
    </message>
</context>
<context>
    <name>plugin::smart::SmartComponentModel</name>
    <message>
        <source>Properties:</source>
        <translation>属性:</translation>
    </message>
    <message>
        <source>Input:</source>
        <translation>输入:</translation>
    </message>
    <message>
        <source>Output:</source>
        <translation>输出:</translation>
    </message>
</context>
<context>
    <name>plugin::smart::EditSmartComponentModel</name>
    <message>
        <source>home_pose</source>
        <translation>原点姿态</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Detects if any object intersects a line between two points</source>
        <translation>检测是否有对象与两点之间的线段相交</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Detects if any object intersects with a plane</source>
        <translation>检测是否有对象与平面相交</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Start point</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>End point</source>
        <translation>终点</translation>
    </message>
    <message>
        <source>Sensor radius</source>
        <translation>传感器半径</translation>
    </message>
    <message>
        <source>The object intersecting with the line</source>
        <translation>与线段相交的对象</translation>
    </message>
    <message>
        <source>The closest point where the line intersects the object</source>
        <translation>线段与对象相交的最近点</translation>
    </message>
    <message>
        <source>Origin of plane</source>
        <translation>平面原点</translation>
    </message>
    <message>
        <source>First axis of plane</source>
        <translation>平面第一轴</translation>
    </message>
    <message>
        <source>Second axis of plane</source>
        <translation>平面第二轴</translation>
    </message>
    <message>
        <source>The object intersecting with the plane</source>
        <translation>与平面相交的对象</translation>
    </message>
    <message>
        <source>Set to high (1) to activate the sensor</source>
        <translation>设为高 (1) 以激活传感器</translation>
    </message>
    <message>
        <source>Goes high (1) when an object intersects the line</source>
        <translation>有对象与线段相交时变为高 (1)</translation>
    </message>
    <message>
        <source>Goes high (1) when an object intersects the plane</source>
        <translation>有对象与平面相交时变为高 (1)</translation>
    </message>
</context>
<context>
    <name>EditSmartComponentPane</name>
    <message>
        <source>Compose</source>
        <translation>组成</translation>
    </message>
    <message>
        <source>Design</source>
        <translation>设计</translation>
    </message>
    <message>
        <source>Properties and Bindings</source>
        <translation>属性与绑定</translation>
    </message>
    <message>
        <source>Signals and Connections</source>
        <translation>信号与连接</translation>
    </message>
</context>
<context>
    <name>ComposePane</name>
    <message>
        <source>Signals and Properties</source>
        <translation>信号和属性</translation>
    </message>
    <message>
        <source>Sensors</source>
        <translation>传感器</translation>
    </message>
    <message>
        <source>Kinematics</source>
        <translation>运动</translation>
    </message>
    <message>
        <source>Actions</source>
        <translation>动作</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>其他</translation>
    </message>
    <message>
        <source>Recently Used</source>
        <translation>最近使用</translation>
    </message>
    <message>
        <source>Add Component</source>
        <translation>添加组件</translation>
    </message>
    <message>
        <source>Edit Parent</source>
        <translation>编辑父组件</translation>
    </message>
    <message>
        <source>Child Components</source>
        <translation>子组件</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>角色</translation>
    </message>
    <message>
        <source>Set as Role</source>
        <translation>设为角色</translation>
    </message>
    <message>
        <source>Smart Components</source>
        <translation>智能组件</translation>
    </message>
    <message>
        <source>Save Current State</source>
        <translation>保存当前状态</translation>
    </message>
    <message>
        <source>Saved states</source>
        <translation>已保存的状态</translation>
    </message>
    <message>
        <source>Edit Component</source>
        <translation>编辑组件</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>DesignPane</name>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
</context>
<context>
    <name>DesignCard</name>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Signals</source>
        <translation>信号</translation>
    </message>
    <message>
        <source>Edit Properties</source>
        <translation>编辑属性</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>PropertiesAndBindingsPane</name>
    <message>
        <source>Add Dynamic Property</source>
        <translation>添加动态属性</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Add Binding</source>
        <translation>添加绑定</translation>
    </message>
    <message>
        <source>Source Object</source>
        <translation>源对象</translation>
    </message>
    <message>
        <source>Source Property</source>
        <translation>源属性</translation>
    </message>
    <message>
        <source>Target Object</source>
        <translation>目标对象</translation>
    </message>
    <message>
        <source>Target Property</source>
        <translation>目标属性</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>SignalsAndConnectionsPane</name>
    <message>
        <source>Add I/O Signals</source>
        <translation>添加 I/O 信号</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>I/O</source>
        <translation>I/O</translation>
    </message>
    <message>
        <source>Signal Type</source>
        <translation>信号类型</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Add I/O Connection</source>
        <translation>添加 I/O 连接</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Source Object</source>
        <translation>源对象</translation>
    </message>
    <message>
        <source>Source Signal</source>
        <translation>源信号</translation>
    </message>
    <message>
        <source>Target Object</source>
        <translation>目标对象</translation>
    </message>
    <message>
        <source>Target Signal</source>
        <translation>目标信号</translation>
    </message>
    <message>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>StatesTable</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>日期</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Load State</source>
        <translation>加载状态</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>详情</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>StateDetailsPane</name>
    <message>
        <source>State Details - </source>
        <translation>状态详情 - </translation>
    </message>
</context>
<context>
    <name>plugin::smart::StateModel</name>
    <message>
        <source>State Name: </source>
        <translation>状态名称：</translation>
    </message>
    <message>
        <source>Description: </source>
        <translation>描述：</translation>
    </message>
    <message>
        <source>Date: </source>
        <translation>日期：</translation>
    </message>
    <message>
        <source>SmartComponent States</source>
        <translation>智能组件状态</translation>
    </message>
    <message>
        <source>Dynamic Property values:</source>
        <translation>动态属性值：</translation>
    </message>
    <message>
        <source>I/O Signal values:</source>
        <translation>I/O 信号值：</translation>
    </message>
    <message>
        <source>Pose States</source>
        <translation>位姿状态</translation>
    </message>
</context>
<context>
    <name>ComposePane</name>
    <message>
        <source>Collapse</source>
        <translation>折叠</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>展开</translation>
    </message>
</context>
<context>
    <name>DesignPane</name>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>PropertiesAndBindingsPane</name>
    <message>
        <source>Edit Property</source>
        <translation>编辑属性</translation>
    </message>
</context>
<context>
    <name>AddPropertyPane</name>
    <message>
        <source>Add Dynamic Property</source>
        <translation>添加动态属性</translation>
    </message>
    <message>
        <source>Edit Dynamic Property - </source>
        <translation>编辑动态属性 - </translation>
    </message>
    <message>
        <source>Property Name</source>
        <translation>属性名称</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>值</translation>
    </message>
    <message>
        <source>Read-only</source>
        <translation>只读</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>AddSignalPane</name>
    <message>
        <source>Add I/O Signals - </source>
        <translation>添加 I/O 信号 - </translation>
    </message>
    <message>
        <source>Type of Signal</source>
        <translation>信号类型</translation>
    </message>
    <message>
        <source>Digital</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>I/O</source>
        <translation>I/O</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
    <message>
        <source>Signal Base Name</source>
        <translation>信号基本名称</translation>
    </message>
    <message>
        <source>Signal Value</source>
        <translation>信号值</translation>
    </message>
    <message>
        <source>Only 0 or 1 are accepted</source>
        <translation>只接受 0 或 1</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Number of Signals</source>
        <translation>信号数量</translation>
    </message>
    <message>
        <source>Start Index</source>
        <translation>起始索引</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Auto-reset</source>
        <translation>自动复位</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>EditSignalPane</name>
    <message>
        <source>Edit I/O Signal - </source>
        <translation>编辑 I/O 信号 - </translation>
    </message>
    <message>
        <source>Type of Signal</source>
        <translation>信号类型</translation>
    </message>
    <message>
        <source>Digital</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>Signal Name</source>
        <translation>信号名称</translation>
    </message>
    <message>
        <source>Signal Value</source>
        <translation>信号值</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Auto-reset</source>
        <translation>自动复位</translation>
    </message>
    <message>
        <source>Hidden</source>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>EditPropertyPane</name>
    <message>
        <source>Edit SmartComponent: </source>
        <translation>编辑智能组件：</translation>
    </message>
    <message>
        <source>Properties</source>
        <translation>属性</translation>
    </message>
    <message>
        <source>Signals</source>
        <translation>信号</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>ObjectIdProperty</name>
    <message>
        <source>Select</source>
        <translation>选择</translation>
    </message>
</context>
<context>
    <name>plugin::smart::SetParent</name>
    <message>
        <source>Child object</source>
        <translation>子对象</translation>
    </message>
    <message>
        <source>New parent</source>
        <translation>新的父对象</translation>
    </message>
    <message>
        <source>To keep the position and orientation of the child object</source>
        <translation>保持子对象的位置和方向</translation>
    </message>
    <message>
        <source>Set to high (1) to move the child object to the new parent</source>
        <translation>设为高 (1) 时把子对象移到新的父对象下</translation>
    </message>
    <message>
        <source>Output an impulse when the operation is completed</source>
        <translation>操作完成时输出一个脉冲</translation>
    </message>
    <message>
        <source>Set the parent of an object</source>
        <translation>设置对象的父对象</translation>
    </message>
</context>
<context>
    <name>plugin::smart::SmartAddon</name>
    <message>
        <source>The station logic cannot be deleted: every smart component of the station belongs to it.</source>
        <translation>不能删除工作站逻辑：工作站的每个智能组件都属于它。</translation>
    </message>
</context>
</TS>
