<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AddMechanicalUnit</name>
    <message>
        <source>Select Mechanical Unit</source>
        <translation>选择机械单元</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Every mechanical unit of the controller is in a group already</source>
        <translation>控制器的每个机械单元都已在组中</translation>
    </message>
    <message>
        <source>Select the mechanical unit to add</source>
        <translation>请选择要添加的机械单元</translation>
    </message>
</context>
<context>
    <name>DebugView</name>
    <message>
        <source>Open a program file of a robot task first</source>
        <translation>请先打开一个机器人任务的程序文件</translation>
    </message>
    <message>
        <source>The tasks do not compile: correct the marked errors</source>
        <translation>任务无法编译：请改正标出的错误</translation>
    </message>
    <message>
        <source>Stop the simulation first</source>
        <translation>请先停止仿真</translation>
    </message>
    <message>
        <source>The task is running</source>
        <translation>任务正在运行</translation>
    </message>
    <message>
        <source>%1: the unsaved edits are not in this run</source>
        <translation>%1：未保存的修改不在本次运行中</translation>
    </message>
    <message>
        <source>%1: saves the unsaved edits first</source>
        <translation>%1：先保存未保存的修改</translation>
    </message>
    <message>
        <source>Only while the task is halted</source>
        <translation>仅在任务暂停时可用</translation>
    </message>
    <message>
        <source>Continue Debugging</source>
        <translation>继续调试</translation>
    </message>
    <message>
        <source>Start Debugging</source>
        <translation>开始调试</translation>
    </message>
    <message>
        <source>Stop Debugging</source>
        <translation>停止调试</translation>
    </message>
    <message>
        <source>Nothing is being debugged</source>
        <translation>当前没有正在调试的程序</translation>
    </message>
    <message>
        <source>Step Over</source>
        <translation>单步跳过</translation>
    </message>
    <message>
        <source>Step In</source>
        <translation>单步进入</translation>
    </message>
    <message>
        <source>Step Out</source>
        <translation>单步跳出</translation>
    </message>
    <message>
        <source>Run to Cursor</source>
        <translation>运行到光标处</translation>
    </message>
    <message>
        <source>Running</source>
        <translation>运行中</translation>
    </message>
    <message>
        <source>Halted</source>
        <translation>已暂停</translation>
    </message>
</context>
<context>
    <name>FindReplacePane</name>
    <message>
        <source>&quot;%1&quot; was not found</source>
        <translation>未找到“%1”</translation>
    </message>
    <message>
        <source>Find:</source>
        <translation>查找：</translation>
    </message>
    <message>
        <source>Find Next</source>
        <translation>查找下一个</translation>
    </message>
    <message>
        <source>Find Previous</source>
        <translation>查找上一个</translation>
    </message>
    <message>
        <source>Find All</source>
        <translation>全部查找</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Replace:</source>
        <translation>替换为：</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Replace All</source>
        <translation>全部替换</translation>
    </message>
    <message>
        <source>Current Document</source>
        <translation>当前文档</translation>
    </message>
    <message>
        <source>Current Selection</source>
        <translation>当前选区</translation>
    </message>
    <message>
        <source>Match Case</source>
        <translation>区分大小写</translation>
    </message>
    <message>
        <source>Match Whole Word</source>
        <translation>全字匹配</translation>
    </message>
    <message>
        <source>Search From the Beginning Again</source>
        <translation>从头重新搜索</translation>
    </message>
</context>
<context>
    <name>plugin::controller::AddMechanicalUnitModel</name>
    <message>
        <source>Add Mechanical Unit to Mechanical Unit Group</source>
        <translation>将机械单元添加到机械单元组</translation>
    </message>
</context>
<context>
    <name>plugin::controller::ControllerAddon</name>
    <message>
        <source>Controller</source>
        <translation>控制器</translation>
    </message>
    <message>
        <source>Output</source>
        <translation>输出</translation>
    </message>
</context>
<context>
    <name>ControllerItemDelegate</name>
    <message>
        <source>New Signal</source>
        <translation>新建信号</translation>
    </message>
    <message>
        <source>Configure</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Modify Task Frame</source>
        <translation>修改任务框架</translation>
    </message>
    <message>
        <source>Create Mechanical Unit</source>
        <translation>创建机械单元</translation>
    </message>
    <message>
        <source>Edit Mechanical Unit Group</source>
        <translation>编辑机械单元组</translation>
    </message>
    <message>
        <source>Add Mechanical Unit</source>
        <translation>添加机械单元</translation>
    </message>
    <message>
        <source>Edit Mechanical Unit</source>
        <translation>编辑机械单元</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Mechanical Unit is used by Mechanical Unit Group</source>
        <translation>机械单元正被机械单元组使用</translation>
    </message>
    <message>
        <source>Signals cannot be changed while a simulation runs</source>
        <translation>仿真运行时不能修改信号</translation>
    </message>
</context>
<context>
    <name>plugin::controller::ControllerModel</name>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Mechanical Unit Group</source>
        <translation>机械单元组</translation>
    </message>
    <message>
        <source>Mechanical Unit</source>
        <translation>机械单元</translation>
    </message>
    <message>
        <source>Signal</source>
        <translation>信号</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>There is no robot task to debug.</source>
        <translation>没有可调试的机器人任务。</translation>
    </message>
    <message>
        <source>Debugging stopped: %1</source>
        <translation>调试已停止：%1</translation>
    </message>
    <message>
        <source>The controller&apos;s tasks do not compile: correct the marked errors first.</source>
        <translation>控制器的任务无法编译：请先改正标出的错误。</translation>
    </message>
    <message>
        <source>Line %1 holds no statement to stop at.</source>
        <translation>第 %1 行没有可停靠的语句。</translation>
    </message>
    <message>
        <source>The program pointer cannot move to line %1.</source>
        <translation>程序指针无法移到第 %1 行。</translation>
    </message>
</context>
<context>
    <name>MechanicalUnitGroup</name>
    <message>
        <source>Mechanical Unit Group Name</source>
        <translation>机械单元组名称</translation>
    </message>
    <message>
        <source>Robot Mechanical Unit</source>
        <translation>机器人机械单元</translation>
    </message>
    <message>
        <source>External Axis Mechanical Unit</source>
        <translation>外部轴机械单元</translation>
    </message>
    <message>
        <source>Set as Deactivated</source>
        <translation>设为停用</translation>
    </message>
    <message>
        <source>Set as Activated</source>
        <translation>设为激活</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>The group needs a name</source>
        <translation>组需要一个名称</translation>
    </message>
</context>
<context>
    <name>plugin::controller::MechanicalUnitGroupModel</name>
    <message>
        <source>Mechanical Unit Group</source>
        <translation>机械单元组</translation>
    </message>
    <message>
        <source>Set as active failed: Logical axis %3 of %1 conflicts with %2</source>
        <translation>激活失败：%1 的逻辑轴 %3 与 %2 冲突</translation>
    </message>
</context>
<context>
    <name>plugin::controller::MechanicalUnitModel</name>
    <message>
        <source>Create Mechanical Unit</source>
        <translation>创建机械单元</translation>
    </message>
    <message>
        <source>Modify Mechanical Unit</source>
        <translation>修改机械单元</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
</context>
<context>
    <name>MechanicalUnitPane</name>
    <message>
        <source>Mechanical Unit Name</source>
        <translation>机械单元名称</translation>
    </message>
    <message>
        <source>Use Robot</source>
        <translation>使用机器人</translation>
    </message>
    <message>
        <source>Use External Axis</source>
        <translation>使用外部轴</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
    <message>
        <source>External Axis</source>
        <translation>外部轴</translation>
    </message>
    <message>
        <source>Mounting Frames</source>
        <translation>安装框架</translation>
    </message>
    <message>
        <source>Joints Configuration</source>
        <translation>关节配置</translation>
    </message>
    <message>
        <source>Index</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Logical Axis</source>
        <translation>逻辑轴</translation>
    </message>
    <message>
        <source>Soft Lower</source>
        <translation>软下限</translation>
    </message>
    <message>
        <source>Soft Upper</source>
        <translation>软上限</translation>
    </message>
    <message>
        <source>Duplicated logical axis found</source>
        <translation>发现重复的逻辑轴</translation>
    </message>
    <message>
        <source>Base Frame</source>
        <translation>基座框架</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>The unit needs a name</source>
        <translation>单元需要一个名称</translation>
    </message>
    <message>
        <source>Choose the mounting frame the unit moves</source>
        <translation>请选择该单元移动的安装框架</translation>
    </message>
    <message>
        <source>The robot&apos;s own unit comes with its controller: a unit made here is moved by an external axis</source>
        <translation>机器人自身的单元随其控制器而来：此处创建的单元由外部轴移动</translation>
    </message>
</context>
<context>
    <name>ModifyTaskFrame</name>
    <message>
        <source>Set Task Frame Pose - </source>
        <translation>设置任务框架位姿 - </translation>
    </message>
    <message>
        <source>Reference Frame</source>
        <translation>参考坐标系</translation>
    </message>
    <message>
        <source>World</source>
        <translation>世界</translation>
    </message>
    <message>
        <source>Move data objects following Task Frame.</source>
        <translation>数据对象随任务框架移动。</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Modify Task Frame</source>
        <translation>修改任务框架</translation>
    </message>
    <message>
        <source>Set as External Axis Unit</source>
        <translation>设为外部轴单元</translation>
    </message>
    <message>
        <source>Attach to External Axis</source>
        <translation>安装到外部轴</translation>
    </message>
    <message>
        <source>Detach</source>
        <translation>拆除</translation>
    </message>
    <message>
        <source>Create Mechanical Unit</source>
        <translation>创建机械单元</translation>
    </message>
    <message>
        <source>Modify Mechanical Unit</source>
        <translation>修改机械单元</translation>
    </message>
    <message>
        <source>Delete Mechanical Unit</source>
        <translation>删除机械单元</translation>
    </message>
    <message>
        <source>Add Mechanical Unit</source>
        <translation>添加机械单元</translation>
    </message>
    <message>
        <source>Modify Mechanical Unit Group</source>
        <translation>修改机械单元组</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>安装</translation>
    </message>
    <message>
        <source>Modify Base Frame Moved By</source>
        <translation>修改基座框架的驱动者</translation>
    </message>
    <message>
        <source>Delete Module</source>
        <translation>删除模块</translation>
    </message>
</context>
<context>
    <name>plugin::controller::SetAsExternalAxisUnitModel</name>
    <message>
        <source>Set as External Axis Unit</source>
        <translation>设为外部轴单元</translation>
    </message>
</context>
<context>
    <name>SetAsExternalAxisUnitPane</name>
    <message>
        <source>External Axis Unit Name</source>
        <translation>外部轴单元名称</translation>
    </message>
    <message>
        <source>Mounting Frame</source>
        <translation>安装框架</translation>
    </message>
    <message>
        <source>No available mounting frame</source>
        <translation>没有可用的安装框架</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Choose the robot task whose group gets the unit</source>
        <translation>请选择获得该单元的机器人任务</translation>
    </message>
    <message>
        <source>Every mounting frame of the device serves a unit already</source>
        <translation>设备的每个安装框架都已用于某个单元</translation>
    </message>
    <message>
        <source>Choose the mounting frame the unit moves</source>
        <translation>请选择该单元移动的安装框架</translation>
    </message>
</context>
<context>
    <name>plugin::controller::JogJointModel</name>
    <message>
        <source>Joint Jog - </source>
        <translation>关节运动 - </translation>
    </message>
</context>
<context>
    <name>plugin::controller::JogJointSliderModel</name>
    <message>
        <source>Joint Jog</source>
        <translation>关节运动</translation>
    </message>
</context>
<context>
    <name>JogJointPane</name>
    <message>
        <source>Cfg</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>mm/deg</source>
        <translation>mm/deg</translation>
    </message>
    <message>
        <source>External Axis</source>
        <translation>外轴</translation>
    </message>
    <message>
        <source>Lock TCP</source>
        <translation>锁定 TCP</translation>
    </message>
</context>
<context>
    <name>plugin::controller::TaskModel</name>
    <message>
        <source>Task Configuration</source>
        <translation>任务配置</translation>
    </message>
</context>
<context>
    <name>TaskConfigPane</name>
    <message>
        <source>Task Name</source>
        <translation>任务名称</translation>
    </message>
    <message>
        <source>Mechanical Unit Group</source>
        <translation>机械单元组</translation>
    </message>
    <message>
        <source>The task is renamed from its row in the Controller tree</source>
        <translation>任务通过其在控制器树中的行重命名</translation>
    </message>
</context>
<context>
    <name>UlvarDocsPane</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>剪切</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Set PP to Cursor</source>
        <translation>将 PP 移至光标</translation>
    </message>
    <message>
        <source>Add Watchpoint</source>
        <translation>添加监视点</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>%1 could not be saved: %2</source>
        <translation>无法保存 %1：%2</translation>
    </message>
    <message>
        <source>Toggle Breakpoint</source>
        <translation>切换断点</translation>
    </message>
    <message>
        <source>Run to Cursor</source>
        <translation>运行到光标处</translation>
    </message>
    <message>
        <source>Unsaved program file</source>
        <translation>未保存的程序文件</translation>
    </message>
    <message>
        <source>Save the changes to %1 before closing it?</source>
        <translation>关闭前是否保存对 %1 的更改？</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Don&apos;t save</source>
        <translation>不保存</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>

<context>
    <name>plugin::controller::JogLinearModel</name>
    <message>
        <source>Linear Jog - </source>
        <translation>线性运动 - </translation>
    </message>
</context>
<context>
    <name>JogLinearPane</name>
    <message>
        <source>Reference Frame</source>
        <translation>参考坐标系</translation>
    </message>
    <message>
        <source>Cfg</source>
        <translation>配置</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>步长</translation>
    </message>
    <message>
        <source>mm/deg</source>
        <translation>mm/度</translation>
    </message>
</context>
<context>
    <name>plugin::controller::SynchronizationModel</name>
    <message>
        <source>Synchronize to Ulvar</source>
        <translation>同步到 Ulvar</translation>
    </message>
    <message>
        <source>Workobject</source>
        <translation>工件坐标</translation>
    </message>
    <message>
        <source>Tooldata</source>
        <translation>工具数据</translation>
    </message>
    <message>
        <source>Speeddata</source>
        <translation>速度数据</translation>
    </message>
    <message>
        <source>Operations</source>
        <translation>操作</translation>
    </message>
    <message>
        <source>Not written: %1 (%2)</source>
        <translation>未写入：%1（%2）</translation>
    </message>
    <message>
        <source>the module file does not parse</source>
        <translation>模块文件无法解析</translation>
    </message>
    <message>
        <source>The task has no module to synchronize into.</source>
        <translation>该任务没有可同步的模块。</translation>
    </message>
    <message>
        <source>The module holds no program.u to synchronize into.</source>
        <translation>该模块中没有可同步的 program.u。</translation>
    </message>
</context>
<context>
    <name>SynchronizeToUlvarPane</name>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>同步</translation>
    </message>
    <message>
        <source>Target Var</source>
        <translation>目标变量</translation>
    </message>
    <message>
        <source>Module</source>
        <translation>模块</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>

<context>
    <name>plugin::controller::ControllerSignalModel</name>
    <message>
        <source>New Signal</source>
        <translation>新建信号</translation>
    </message>
    <message>
        <source>Edit Signal: </source>
        <translation>编辑信号：</translation>
    </message>
</context>
<context>
    <name>NewSignalPane</name>
    <message>
        <source>Type of Signal</source>
        <translation>信号类型</translation>
    </message>
    <message>
        <source>Digital Input</source>
        <translation>数字输入</translation>
    </message>
    <message>
        <source>Digital Output</source>
        <translation>数字输出</translation>
    </message>
    <message>
        <source>Signal Name</source>
        <translation>信号名称</translation>
    </message>
    <message>
        <source>Signal name must start with a letter</source>
        <translation>信号名称必须以字母开头</translation>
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
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Signals cannot be changed while a simulation runs</source>
        <translation>仿真运行时不能修改信号</translation>
    </message>
    <message>
        <source>The signal needs a name that starts with a letter</source>
        <translation>信号需要一个以字母开头的名称</translation>
    </message>
    <message>
        <source>The value must be 0 or 1</source>
        <translation>值必须为 0 或 1</translation>
    </message>
</context>
<context>
    <name>ControllerSignalPane</name>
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
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Signals cannot be changed while a simulation runs</source>
        <translation>仿真运行时不能修改信号</translation>
    </message>
</context>
<context>
    <name>ProgramOutputPane</name>
    <message>
        <source>The output of the robot programs shows here when they run.</source>
        <translation>机器人程序运行时的输出显示在此处。</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Clear the program output</source>
        <translation>清除程序输出</translation>
    </message>
    <message>
        <source>There is no output to clear</source>
        <translation>没有可清除的输出</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of program output</source>
        <translation>
            <numerusform>%n 行程序输出</numerusform>
        </translation>
    </message>
</context>
</TS>
