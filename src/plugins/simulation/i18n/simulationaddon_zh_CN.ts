<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Add scenario</source>
        <translation>添加场景</translation>
    </message>
    <message>
        <source>Remove scenario</source>
        <translation>删除场景</translation>
    </message>
    <message>
        <source>Rename scenario</source>
        <translation>重命名场景</translation>
    </message>
    <message>
        <source>Set run mode</source>
        <translation>设置运行模式</translation>
    </message>
    <message>
        <source>Set entry point</source>
        <translation>设置入口</translation>
    </message>
    <message>
        <source>Set simulated</source>
        <translation>设置仿真对象</translation>
    </message>
    <message>
        <source>Save state</source>
        <translation>保存状态</translation>
    </message>
    <message>
        <source>Load state</source>
        <translation>加载状态</translation>
    </message>
</context>
<context>
    <name>SaveStatePane</name>
    <message>
        <source>State Name</source>
        <translation>状态名称</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Values to Save</source>
        <translation>要保存的值</translation>
    </message>
    <message>
        <source>Object States</source>
        <translation>对象状态</translation>
    </message>
    <message>
        <source>Pose and Attachment</source>
        <translation>位姿与安装关系</translation>
    </message>
    <message>
        <source>Joint Values</source>
        <translation>关节值</translation>
    </message>
    <message>
        <source>Property Values</source>
        <translation>属性值</translation>
    </message>
    <message>
        <source>Signal Values</source>
        <translation>信号值</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ScenarioListBox</name>
    <message>
        <source>Add scenario</source>
        <translation>添加场景</translation>
    </message>
    <message>
        <source>Save new scenario</source>
        <translation>保存新场景</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Rename scenario</source>
        <translation>重命名场景</translation>
    </message>
    <message>
        <source>Remove scenario</source>
        <translation>删除场景</translation>
    </message>
</context>
<context>
    <name>plugin::simulation::ScenarioModel</name>
    <message>
        <source>Simulated objects</source>
        <translation>仿真对象</translation>
    </message>
</context>
<context>
    <name>plugin::simulation::SimulationAddon</name>
    <message>
        <source>Simulation</source>
        <translation>仿真</translation>
    </message>
    <message>
        <source>Simulation Setup</source>
        <translation>仿真设置</translation>
    </message>
    <message>
        <source>Save Current State</source>
        <translation>保存当前状态</translation>
    </message>
    <message>
        <source>Simulation Event</source>
        <translation>仿真事件</translation>
    </message>
    <message>
        <source>Signal Setup</source>
        <translation>信号设置</translation>
    </message>
    <message>
        <source>Signal Analyzer</source>
        <translation>信号分析器</translation>
    </message>
</context>
<context>
    <name>SimulationSetupPane</name>
    <message>
        <source>Active Scenario</source>
        <translation>活动场景</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Settings for Scenario</source>
        <translation>场景设置</translation>
    </message>
    <message>
        <source>Simulated Objects</source>
        <translation>仿真对象</translation>
    </message>
    <message>
        <source>Object</source>
        <translation>对象</translation>
    </message>
    <message>
        <source>Simulate</source>
        <translation>仿真</translation>
    </message>
    <message>
        <source>Settings for Controller System</source>
        <translation>控制器系统设置</translation>
    </message>
    <message>
        <source>Run Mode</source>
        <translation>运行模式</translation>
    </message>
    <message>
        <source>Single Cycle</source>
        <translation>单周期</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>连续</translation>
    </message>
    <message>
        <source>Settings for Task</source>
        <translation>任务设置</translation>
    </message>
    <message>
        <source>Entry Point</source>
        <translation>入口</translation>
    </message>
</context>
<context>
    <name>SimulationStatusBar</name>
    <message>
        <source>Motion Status:</source>
        <translation>运动状态：</translation>
    </message>
    <message>
        <source>Simulation Time:</source>
        <translation>仿真时间：</translation>
    </message>
    <message>
        <source>InMotion</source>
        <translation>运动中</translation>
    </message>
    <message>
        <source>Finished</source>
        <translation>已完成</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>已暂停</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation>未知</translation>
    </message>
</context>
<context>
    <name>plugin::simulation::IOSimulatorModel</name>
    <message>
        <source>I/O Simulator</source>
        <translation>I/O 仿真器</translation>
    </message>
</context>
<context>
    <name>IOSimulatorPane</name>
    <message>
        <source>Select System:</source>
        <translation>选择系统：</translation>
    </message>
    <message>
        <source>Select smart component from layout.</source>
        <translation>从布局中选择智能组件。</translation>
    </message>
    <message>
        <source>Click here to select smart component from layout.</source>
        <translation>单击此处从布局中选择智能组件。</translation>
    </message>
    <message>
        <source>Inputs</source>
        <translation>输入</translation>
    </message>
    <message>
        <source>Outputs</source>
        <translation>输出</translation>
    </message>
</context>
<context>
    <name>SimulationEventPane</name>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
</context>
<context>
    <name>SignalSetupPane</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>全名</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Data Type</source>
        <translation>数据类型</translation>
    </message>
    <message>
        <source>Approx. Min</source>
        <translation>近似最小值</translation>
    </message>
    <message>
        <source>Approx. Max</source>
        <translation>近似最大值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Select Signals</source>
        <translation>选择信号</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>Include</source>
        <translation>包含</translation>
    </message>
    <message>
        <source>Current Setup</source>
        <translation>当前设置</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
</context>
<context>
    <name>SignalAnalyzerPane</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Source</source>
        <translation>来源</translation>
    </message>
    <message>
        <source>Data Type</source>
        <translation>数据类型</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>单位</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>最小值</translation>
    </message>
    <message>
        <source> Max</source>
        <translation> 最大值</translation>
    </message>
    <message>
        <source>Visible</source>
        <translation>可见</translation>
    </message>
    <message>
        <source>Color</source>
        <translation>颜色</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Recording is switched on or off between runs, not during one</source>
        <translation>记录只能在两次运行之间开启或关闭，运行期间不能切换</translation>
    </message>
    <message>
        <source>The chart shows the run going on; another run can be chosen once it ends</source>
        <translation>图表显示正在进行的运行；运行结束后才能选择其他运行</translation>
    </message>
    <message>
        <source>The chart follows the run going on; its time line and views are set between runs</source>
        <translation>图表跟随正在进行的运行；其时间线和视图在两次运行之间设置</translation>
    </message>
</context>
<context>
    <name>SignalAnalyzerChart</name>
    <message>
        <source>Time Line</source>
        <translation>时间轴</translation>
    </message>
    <message>
        <source>Show Live Data</source>
        <translation>显示实时数据</translation>
    </message>
    <message>
        <source>Cross-hairs</source>
        <translation>十字线</translation>
    </message>
</context>
<context>
    <name>SignalHistoryPane</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>Signal History</source>
        <translation>信号历史</translation>
    </message>
    <message>
        <source>Analyze</source>
        <translation>分析</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
</TS>
