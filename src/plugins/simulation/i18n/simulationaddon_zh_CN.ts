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
</context>
</TS>
