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
    <name>plugin::smart::UserComponent</name>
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
</context>
</TS>
