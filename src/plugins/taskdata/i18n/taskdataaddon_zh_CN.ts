<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plugin::taskdata::CreateWobjModel</name>
    <message>
        <location filename="../model/CreateWobjModel.cpp" line="480"/>
        <location filename="../model/CreateWobjModel.cpp" line="494"/>
        <source>Create Workobject</source>
        <translation>创建工件坐标</translation>
    </message>
    <message>
        <location filename="../model/CreateWobjModel.cpp" line="500"/>
        <source>Modify Workobject - </source>
        <translation>修改工件坐标 - </translation>
    </message>
</context>
<context>
    <name>TeachInstructionModel</name>
    <message>
        <source>%1 must be a number.</source>
        <translation>%1必须是数字。</translation>
    </message>
</context>
<context>
    <name>plugin::taskdata::EditConfigurationModel</name>
    <message>
        <source>Target Configuration</source>
        <translation>目标点配置</translation>
    </message>
</context>
<context>
    <name>plugin::taskdata::ModifyExtJointModel</name>
    <message>
        <source>Modify External Axes - </source>
        <translation>修改外部轴 - </translation>
    </message>
</context>
<context>
    <name>plugin::taskdata::ModifyJointTargetModel</name>
    <message>
        <source>Modify JointTarget - </source>
        <translation>修改关节目标 - </translation>
    </message>
</context>
<context>
    <name>CreateWorkObjectPane</name>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="52"/>
        <source>Modify Workobject - </source>
        <translation>修改工件坐标 - </translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="103"/>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="115"/>
        <source>Workobject Name</source>
        <translation>工件坐标名称</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="126"/>
        <source>Use Fixed User Frame</source>
        <translation>使用固定用户坐标</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="131"/>
        <location filename="../qml/CreateWorkObjectPane.qml" line="144"/>
        <source>True</source>
        <translation>是</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="131"/>
        <location filename="../qml/CreateWorkObjectPane.qml" line="144"/>
        <source>False</source>
        <translation>否</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="139"/>
        <source>Robot Holds Workobject</source>
        <translation>机器人持有工件</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="152"/>
        <source>Parent Part</source>
        <translation>父部件</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="159"/>
        <source>Unable to bind to a part</source>
        <translation>无法绑定到部件</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="160"/>
        <source>Select a binding part from layout</source>
        <translation>从布局中选择绑定部件</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="160"/>
        <source>Click here to select a binding part</source>
        <translation>点击此处选择绑定部件</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="171"/>
        <source>Moved by Mechanical Unit</source>
        <translation>由机械单元移动</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="183"/>
        <source>User Frame</source>
        <translation>用户坐标</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="190"/>
        <location filename="../qml/CreateWorkObjectPane.qml" line="219"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="196"/>
        <location filename="../qml/CreateWorkObjectPane.qml" line="225"/>
        <source>Three Points</source>
        <translation>三点</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="206"/>
        <location filename="../qml/CreateWorkObjectPane.qml" line="234"/>
        <source>Position(mm)</source>
        <translation>位置(mm)</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="214"/>
        <source>Object Frame</source>
        <translation>工件坐标</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="246"/>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <location filename="../qml/CreateWorkObjectPane.qml" line="246"/>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>SelectPointsOperationEx</name>
    <message>
        <location filename="../qml/SelectPointsOperationEx.qml" line="63"/>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <location filename="../qml/SelectPointsOperationEx.qml" line="63"/>
        <source>Three Points</source>
        <translation>三点</translation>
    </message>
    <message>
        <location filename="../qml/SelectPointsOperationEx.qml" line="67"/>
        <source>Position(mm)</source>
        <translation>位置(mm)</translation>
    </message>
    <message>
        <location filename="../qml/SelectPointsOperationEx.qml" line="67"/>
        <source>First point on X axis(mm)</source>
        <translation>X轴上第一点(mm)</translation>
    </message>
    <message>
        <location filename="../qml/SelectPointsOperationEx.qml" line="71"/>
        <source>Point on X axis(mm)</source>
        <translation>X轴上的点(mm)</translation>
    </message>
    <message>
        <location filename="../qml/SelectPointsOperationEx.qml" line="71"/>
        <source>Second point on X axis(mm)</source>
        <translation>X轴上第二点(mm)</translation>
    </message>
    <message>
        <location filename="../qml/SelectPointsOperationEx.qml" line="75"/>
        <source>Point on XY plane(mm)</source>
        <translation>XY平面上的点(mm)</translation>
    </message>
    <message>
        <location filename="../qml/SelectPointsOperationEx.qml" line="75"/>
        <source>Point on Y axis(mm)</source>
        <translation>Y轴上的点(mm)</translation>
    </message>
    <message>
        <location filename="../qml/SelectPointsOperationEx.qml" line="83"/>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <location filename="../qml/SelectPointsOperationEx.qml" line="91"/>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>plugin::taskdata::TaskDataAddon</name>
    <message>
        <location filename="../TaskDataAddon.cpp" line="89"/>
        <source>TaskData</source>
        <translation>任务数据</translation>
    </message>
    <message>
        <location filename="../TaskDataAddon.cpp" line="106"/>
        <source>Cannot delete workobject that is in use.</source>
        <translation>无法删除正在使用的工件坐标。</translation>
    </message>
    <message>
        <location filename="../TaskDataAddon.cpp" line="111"/>
        <source>Cannot delete tooldata that is in use.</source>
        <translation>无法删除正在使用的工具数据。</translation>
    </message>
    <message>
        <location filename="../TaskDataAddon.cpp" line="116"/>
        <source>Cannot delete speeddata that is in use.</source>
        <translation>无法删除正在使用的速度数据。</translation>
    </message>
    <message>
        <location filename="../TaskDataAddon.cpp" line="129"/>
        <source>Cannot delete the built-in workobject %1.</source>
        <translation>无法删除内置工件坐标 %1。</translation>
    </message>
    <message>
        <location filename="../TaskDataAddon.cpp" line="137"/>
        <source>Cannot delete the built-in tooldata %1.</source>
        <translation>无法删除内置工具数据 %1。</translation>
    </message>
</context>
<context>
    <name>TaskDataMenus</name>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="44"/>
        <source>Cannot delete workobject that is in use.</source>
        <translation>无法删除正在使用的工件坐标。</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="45"/>
        <source>Cannot delete tooldata that is in use.</source>
        <translation>无法删除正在使用的工具数据。</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="46"/>
        <source>Cannot delete speeddata that is in use.</source>
        <translation>无法删除正在使用的速度数据。</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="55"/>
        <source>Modify Workobject</source>
        <translation>修改工件坐标</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="75"/>
        <location filename="../qml/TaskDataMenus.qml" line="111"/>
        <source>Translate</source>
        <translation>平移</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="92"/>
        <source>Modify Tooldata</source>
        <translation>修改工具数据</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="127"/>
        <source>Modify Speeddata</source>
        <translation>修改速度数据</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="152"/>
        <source>Create Workobject</source>
        <translation>创建工件坐标</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="162"/>
        <source>Create Tooldata</source>
        <translation>创建工具数据</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="171"/>
        <source>Create Speeddata</source>
        <translation>创建速度数据</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="187"/>
        <source>Jump To Instruction</source>
        <translation>跳转到指令</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="192"/>
        <source>Configurations</source>
        <translation>配置</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="197"/>
        <source>Manipulate Target</source>
        <translation>操作目标点</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="202"/>
        <location filename="../qml/TaskDataMenus.qml" line="301"/>
        <source>Teach Instruction</source>
        <translation>示教指令</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="206"/>
        <location filename="../qml/TaskDataMenus.qml" line="261"/>
        <source>Edit Instruction</source>
        <translation>编辑指令</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="215"/>
        <source>Modify JointTarget</source>
        <translation>修改关节目标</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="220"/>
        <source>Modify External Axes</source>
        <translation>修改外部轴</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="225"/>
        <source>Create Preceding Action</source>
        <translation>创建前置动作</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="230"/>
        <source>Create Succeeding Action</source>
        <translation>创建后置动作</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="235"/>
        <source>Focus</source>
        <translation>聚焦</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="250"/>
        <location filename="../qml/TaskDataMenus.qml" line="296"/>
        <source>Translate Targets</source>
        <translation>平移目标点</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="255"/>
        <source>Convert to Move Circular</source>
        <translation>转换为圆弧运动</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="283"/>
        <source>Calculate Target Configurations</source>
        <translation>计算目标点配置</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="291"/>
        <source>Optimization</source>
        <translation>优化</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="306"/>
        <source>Create Action</source>
        <translation>创建动作</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="311"/>
        <source>Edit Operation</source>
        <translation>编辑操作</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="316"/>
        <source>Edit Parent</source>
        <translation>编辑父级</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="322"/>
        <source>Edit Instructions</source>
        <translation>编辑指令集</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="328"/>
        <source>Property</source>
        <translation>属性</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="332"/>
        <source>Clone</source>
        <translation>克隆</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="337"/>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <location filename="../qml/TaskDataMenus.qml" line="343"/>
        <source>More ...</source>
        <translation>更多 ...</translation>
    </message>
    <message>
        <source>Edit Feature</source>
        <translation>编辑特征</translation>
    </message>
</context>
<context>
    <name>ActionInstructionPane</name>
    <message>
        <source>Create Action Instruction</source>
        <translation>创建动作指令</translation>
    </message>
    <message>
        <source>Edit Action Instruction</source>
        <translation>编辑动作指令</translation>
    </message>
    <message>
        <source>Display:</source>
        <translation>显示:</translation>
    </message>
    <message>
        <source>Content:</source>
        <translation>内容:</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>plugin::taskdata::EditInstructionPaneModel</name>
    <message>
        <source>Edit Instructions</source>
        <translation>编辑指令</translation>
    </message>
    <message>
        <source>Edit Instruction - </source>
        <translation>编辑指令 - </translation>
    </message>
    <message>
        <source>Edit Operation Instructions - </source>
        <translation>编辑操作指令 - </translation>
    </message>
</context>
<context>
    <name>EditInstructionPane</name>
    <message>
        <source>Motion Type</source>
        <translation>运动类型</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Work Object</source>
        <translation>工件坐标</translation>
    </message>
    <message>
        <source>Not Consistent</source>
        <translation>不一致</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>TrackConfigurationLayout</name>
    <message>
        <source>Track Configuration</source>
        <translation>导轨配置</translation>
    </message>
    <message>
        <source>Calculation Type</source>
        <translation>计算类型</translation>
    </message>
    <message>
        <source>Follow</source>
        <translation>跟随</translation>
    </message>
    <message>
        <source>Fixed Position</source>
        <translation>固定位置</translation>
    </message>
    <message>
        <source>Fixed Start Position</source>
        <translation>固定起始位置</translation>
    </message>
    <message>
        <source>Fixed Middle Position</source>
        <translation>固定中间位置</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>偏移</translation>
    </message>
</context>
<context>
    <name>PositionerConfiguration</name>
    <message>
        <source>Positioner Configuration</source>
        <translation>变位机配置</translation>
    </message>
    <message>
        <source>Planning Strategy</source>
        <translation>规划策略</translation>
    </message>
    <message>
        <source>Target Normal</source>
        <translation>目标法向</translation>
    </message>
    <message>
        <source>External Axis</source>
        <translation>外部轴</translation>
    </message>
    <message>
        <source>Rotation</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Around World X</source>
        <translation>绕世界 X</translation>
    </message>
    <message>
        <source>Around World Y</source>
        <translation>绕世界 Y</translation>
    </message>
    <message>
        <source>External Axis Reference</source>
        <translation>外部轴参考</translation>
    </message>
    <message>
        <source>Calculation Type</source>
        <translation>计算类型</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Sync</source>
        <translation>同步</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>数值</translation>
    </message>
</context>
<context>
    <name>CalcTargetConf</name>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Robot Configuration</source>
        <translation>机器人配置</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Base</source>
        <translation>基座</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Front</source>
        <translation>前</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Back</source>
        <translation>后</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Elbow</source>
        <translation>肘部</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Up</source>
        <translation>上</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Down</source>
        <translation>下</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Wrist</source>
        <translation>腕部</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Positive</source>
        <translation>正</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Negative</source>
        <translation>负</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Calculate</source>
        <translation>计算</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Please click the Calculate button</source>
        <translation>请点击计算按钮</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>No feasible path found</source>
        <translation>未找到可行路径</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>First Target Configurations</source>
        <translation>首个目标点配置</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Confdata</source>
        <translation>配置数据</translation>
    </message>
    <message>
        <location filename="../qml/CalcTargetConf.qml" line="0"/>
        <source>Joint Value</source>
        <translation>关节值</translation>
    </message>
</context>
<context>
    <name>ConfigurationResults</name>
    <message>
        <location filename="../qml/ConfigurationResults.qml" line="0"/>
        <source>Configuration Results</source>
        <translation>配置结果</translation>
    </message>
    <message>
        <location filename="../qml/ConfigurationResults.qml" line="0"/>
        <source>Target Status</source>
        <translation>目标点状态</translation>
    </message>
    <message>
        <location filename="../qml/ConfigurationResults.qml" line="0"/>
        <source>Not Calculated</source>
        <translation>未计算</translation>
    </message>
    <message>
        <location filename="../qml/ConfigurationResults.qml" line="0"/>
        <source>OK</source>
        <translation>正常</translation>
    </message>
    <message>
        <location filename="../qml/ConfigurationResults.qml" line="0"/>
        <source>NoConf</source>
        <translation>无配置</translation>
    </message>
    <message>
        <location filename="../qml/ConfigurationResults.qml" line="0"/>
        <source>Unreachable</source>
        <translation>不可达</translation>
    </message>
    <message>
        <location filename="../qml/ConfigurationResults.qml" line="0"/>
        <source>ConfData</source>
        <translation>配置数据</translation>
    </message>
    <message>
        <location filename="../qml/ConfigurationResults.qml" line="0"/>
        <source>Joint Value</source>
        <translation>关节值</translation>
    </message>
</context>
<context>
    <name>plugin::taskdata::CalcTargetConfModel</name>
    <message>
        <location filename="../model/CalcTargetConfModel.cpp" line="0"/>
        <source>No Target Selected</source>
        <translation>未选择目标点</translation>
    </message>
</context>
<context>
    <name>plugin::taskdata::OptimizeModel</name>
    <message>
        <location filename="../model/OptimizeModel.cpp" line="0"/>
        <source>Unreachable</source>
        <translation>不可达</translation>
    </message>
    <message>
        <location filename="../model/OptimizeModel.cpp" line="0"/>
        <source>Collision</source>
        <translation>碰撞</translation>
    </message>
    <message>
        <location filename="../model/OptimizeModel.cpp" line="0"/>
        <source>Singularity</source>
        <translation>奇异点</translation>
    </message>
    <message>
        <location filename="../model/OptimizeModel.cpp" line="0"/>
        <source>Wrist Flip</source>
        <translation>腕部翻转</translation>
    </message>
    <message>
        <location filename="../model/OptimizeModel.cpp" line="0"/>
        <source>Joint Limited</source>
        <translation>关节超限</translation>
    </message>
    <message>
        <location filename="../model/OptimizeModel.cpp" line="0"/>
        <source>Normal</source>
        <translation>法向</translation>
    </message>
    <message>
        <location filename="../model/OptimizeModel.cpp" line="0"/>
        <source>Travel</source>
        <translation>行进方向</translation>
    </message>
    <message>
        <location filename="../model/OptimizeModel.cpp" line="0"/>
        <source>Lateral</source>
        <translation>侧向</translation>
    </message>
</context>
<context>
    <name>EditConfigurationPane</name>
    <message>
        <source>Target</source>
        <translation>目标</translation>
    </message>
    <message>
        <source>Configurations: </source>
        <translation>配置：</translation>
    </message>
    <message>
        <source>Include Turns</source>
        <translation>包含整圈</translation>
    </message>
    <message>
        <source>Joint Values: </source>
        <translation>关节值：</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>ModifyExtJointPane</name>
    <message>
        <source>Target</source>
        <translation>目标</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>ModifyJointTargetPane</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Edit Robot Axes</source>
        <translation>编辑机器人轴</translation>
    </message>
    <message>
        <source>Edit External Axes</source>
        <translation>编辑外部轴</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
</context>
<context>
    <name>RobExtJointEditor</name>
    <message>
        <source>External Axis Device Joints</source>
        <translation>外部轴设备关节</translation>
    </message>
    <message>
        <source>Target External Axes</source>
        <translation>目标外部轴</translation>
    </message>
    <message>
        <source>Target Robot Axes</source>
        <translation>目标机器人轴</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
</context>
<context>
    <name>ChartDataLine</name>
    <message>
        <source>Add a Point</source>
        <translation>添加点</translation>
    </message>
    <message>
        <source>Add a Point (Too Close)</source>
        <translation>添加点（过近）</translation>
    </message>
    <message>
        <source>Delete Point</source>
        <translation>删除点</translation>
    </message>
    <message>
        <source>Reset Curve</source>
        <translation>重置曲线</translation>
    </message>
</context>
<context>
    <name>OptimizeMappingPane</name>
    <message>
        <source>Legend</source>
        <translation>图例</translation>
    </message>
    <message>
        <source>Vertical:</source>
        <translation>纵向：</translation>
    </message>
    <message>
        <source>Low (20)</source>
        <translation>低 (20)</translation>
    </message>
    <message>
        <source>Normal (50)</source>
        <translation>普通 (50)</translation>
    </message>
    <message>
        <source>High (100)</source>
        <translation>高 (100)</translation>
    </message>
    <message>
        <source>Horizontal:</source>
        <translation>横向：</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>普通</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Range:</source>
        <translation>范围：</translation>
    </message>
    <message>
        <source>Show Grid:</source>
        <translation>显示网格：</translation>
    </message>
</context>
<context>
    <name>OptimizePlanningPane</name>
    <message>
        <source>Clearance</source>
        <translation>间隙</translation>
    </message>
    <message>
        <source>Smoothness</source>
        <translation>平滑度</translation>
    </message>
    <message>
        <source>Accept</source>
        <translation>接受</translation>
    </message>
</context>
<context>
    <name>OptimizeSettingBar</name>
    <message>
        <source>Mapping</source>
        <translation>映射</translation>
    </message>
    <message>
        <source>Planning</source>
        <translation>规划</translation>
    </message>
</context>
<context>
    <name>OptimizePane</name>
    <message>
        <source>Direction:</source>
        <translation>方向：</translation>
    </message>
    <message>
        <source>Compute</source>
        <translation>计算</translation>
    </message>
    <message>
        <source>Configurations:</source>
        <translation>配置：</translation>
    </message>
    <message>
        <source>Compute applies the longest configuration path; it is not chosen here.</source>
        <translation>计算会应用最长的配置路径；此处不可选择。</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>TeachInstructionPane</name>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Instruction</source>
        <translation>指令</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Current Instruction: </source>
        <translation>当前指令：</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Teach before instruction</source>
        <translation>在指令前示教</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Teach after instruction</source>
        <translation>在指令后示教</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Teach at last</source>
        <translation>在末尾示教</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Modify Instruction</source>
        <translation>修改指令</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Delete instruction</source>
        <translation>删除指令</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Switch the handle&apos;s attachment</source>
        <translation>切换手柄的附着对象</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Translate and Rotate</source>
        <translation>平移和旋转</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Translation step (mm)</source>
        <translation>平移步长 (mm)</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Rotation step (deg)</source>
        <translation>旋转步长 (deg)</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Joint Jog</source>
        <translation>关节点动</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Mechanism Poses</source>
        <translation>机构姿态</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>External Axis</source>
        <translation>外部轴</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Lock TCP</source>
        <translation>锁定 TCP</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Set Tcp Pose</source>
        <translation>设置 TCP 位姿</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Instruction Parameters</source>
        <translation>指令参数</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Tooldata</source>
        <translation>工具数据</translation>
    </message>
    <message>
        <location filename="../qml/TeachInstructionPane.qml"/>
        <source>Wobjdata</source>
        <translation>工件坐标</translation>
    </message>
</context>
<context>
    <name>plugin::taskdata::TeachInstructionModel</name>
    <message>
        <location filename="../model/TeachInstructionModel.cpp"/>
        <source>The operation has no path to teach into.</source>
        <translation>该操作没有可供示教的路径。</translation>
    </message>
    <message>
        <location filename="../model/TeachInstructionModel.cpp"/>
        <source>Instructions are taught into a path operation or at an instruction.</source>
        <translation>只能在路径操作中或在指令处示教指令。</translation>
    </message>
    <message>
        <location filename="../model/TeachInstructionModel.cpp"/>
        <source>Wait until the robot has reached its position.</source>
        <translation>请等待机器人到达其位置。</translation>
    </message>
    <message>
        <location filename="../model/TeachInstructionModel.cpp"/>
        <source>Only move instructions can be modified.</source>
        <translation>只能修改运动指令。</translation>
    </message>
    <message>
        <source>The translation step</source>
        <translation>平移步长</translation>
    </message>
    <message>
        <source>The rotation step</source>
        <translation>旋转步长</translation>
    </message>
    <message>
        <source>Teach Instruction</source>
        <translation>示教指令</translation>
    </message>
    <message>
        <source>The path of the teach pane no longer exists.</source>
        <translation>示教窗格的路径已不存在。</translation>
    </message>
    <message>
        <source>There is no current instruction to teach before.</source>
        <translation>没有可在其前示教的当前指令。</translation>
    </message>
    <message>
        <source>There is no current instruction to teach after.</source>
        <translation>没有可在其后示教的当前指令。</translation>
    </message>
    <message>
        <source>The translation</source>
        <translation>平移量</translation>
    </message>
    <message>
        <source>The rotation</source>
        <translation>旋转量</translation>
    </message>
</context>
</TS>
