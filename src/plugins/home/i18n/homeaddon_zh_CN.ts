<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>EventLogView</name>
    <message>
        <source>Category:</source>
        <translation>类别：</translation>
    </message>
    <message>
        <source>Level:</source>
        <translation>级别：</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>名称：</translation>
    </message>
    <message>
        <source>Keyword</source>
        <translation>关键字</translation>
    </message>
    <message>
        <source>Filter</source>
        <translation>筛选</translation>
    </message>
    <message>
        <source>Auto Scroll</source>
        <translation>自动滚动</translation>
    </message>
    <message>
        <source>Clear event logs</source>
        <translation>清除事件日志</translation>
    </message>
</context>
<context>
    <name>plugin::home::HomeAddon</name>
    <message>
        <source>Home</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
</context>
<context>
    <name>ImportManipulatorPane</name>
    <message>
        <source>Import Manipulator</source>
        <translation>导入机器人</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
    <message>
        <source>Reach: </source>
        <translation>臂展：</translation>
    </message>
    <message>
        <source>Payload: </source>
        <translation>负载：</translation>
    </message>
    <message>
        <source>Weight: </source>
        <translation>重量：</translation>
    </message>
    <message>
        <source>Repeatability: </source>
        <translation>重复精度：</translation>
    </message>
    <message>
        <source>Downloading model... %1</source>
        <translation>正在下载模型... %1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
</context>
<context>
    <name>plugin::home::ImportPositionerModel</name>
    <message>
        <source>Import Positioner</source>
        <translation>导入变位机</translation>
    </message>
</context>
<context>
    <name>ImportPositionerPane</name>
    <message>
        <source>Positioner</source>
        <translation>变位机</translation>
    </message>
    <message>
        <source>Capacity: </source>
        <translation>负载：</translation>
    </message>
    <message>
        <source>Height: </source>
        <translation>高度：</translation>
    </message>
    <message>
        <source>Diameter: </source>
        <translation>直径：</translation>
    </message>
    <message>
        <source>Length: </source>
        <translation>长度：</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
</context>
<context>
    <name>plugin::home::ImportSysTrackModel</name>
    <message>
        <source>Import Device</source>
        <translation>导入设备</translation>
    </message>
</context>
<context>
    <name>ImportSysTrackPane</name>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>标准</translation>
    </message>
    <message>
        <source>Mirrored</source>
        <translation>镜像</translation>
    </message>
    <message>
        <source>Travel Length (m)</source>
        <translation>行程 (m)</translation>
    </message>
    <message>
        <source>Pedestal Height (mm)</source>
        <translation>底座高度 (mm)</translation>
    </message>
    <message>
        <source>Robot Angle (deg)</source>
        <translation>机器人角度 (deg)</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
</context>
<context>
    <name>plugin::home::ImportToolModel</name>
    <message>
        <source>Import Tool</source>
        <translation>导入工具</translation>
    </message>
</context>
<context>
    <name>ImportToolPane</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
</context>
<context>
    <name>plugin::home::AttachObjectPaneModel</name>
    <message>
        <source>Attach Source Object - </source>
        <translation>安装源对象 - </translation>
    </message>
</context>
<context>
    <name>AttachObjectPane</name>
    <message>
        <source>Target Object</source>
        <translation>目标对象</translation>
    </message>
    <message>
        <source>Select target from layout.</source>
        <translation>从布局中选择目标。</translation>
    </message>
    <message>
        <source>Click here to select target from layout.</source>
        <translation>点击此处从布局中选择目标。</translation>
    </message>
    <message>
        <source>Target object is invalid!</source>
        <translation>目标对象无效！</translation>
    </message>
    <message>
        <source>Target Candidates</source>
        <translation>候选目标</translation>
    </message>
    <message>
        <source>Keep Position</source>
        <translation>保持位置</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>The source object cannot be attached.</source>
        <translation>源对象无法安装。</translation>
    </message>
</context>
<context>
    <name>CreateTooldataPane</name>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Tooldata Name</source>
        <translation>工具数据名称</translation>
    </message>
    <message>
        <source>Robot Holds Tool</source>
        <translation>机器人握持工具</translation>
    </message>
    <message>
        <source>True</source>
        <translation>是</translation>
    </message>
    <message>
        <source>False</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Tool Frame</source>
        <translation>工具坐标系</translation>
    </message>
    <message>
        <source>Load Data</source>
        <translation>负载数据</translation>
    </message>
    <message>
        <source>Weight</source>
        <translation>重量</translation>
    </message>
    <message>
        <source>Center of Gravity X, Y, Z(mm)</source>
        <translation>重心 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Inertia X, Y, Z(mm)</source>
        <translation>惯量 X, Y, Z(mm)</translation>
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
        <source>Modify Tooldata - </source>
        <translation>修改工具数据 - </translation>
    </message>
</context>
<context>
    <name>CreateSpeeddataPane</name>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
    <message>
        <source>Speeddata Name</source>
        <translation>速度数据名称</translation>
    </message>
    <message>
        <source>TCP Speed(mm/s)</source>
        <translation>TCP 速度(mm/s)</translation>
    </message>
    <message>
        <source>Reorientation Speed(deg/s)</source>
        <translation>重定向速度(deg/s)</translation>
    </message>
    <message>
        <source>External Axes Linear Speed(mm/s)</source>
        <translation>外轴线性速度(mm/s)</translation>
    </message>
    <message>
        <source>External Axes Rotating Speed(deg/s)</source>
        <translation>外轴旋转速度(deg/s)</translation>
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
        <source>Modify Speeddata - </source>
        <translation>修改速度数据 - </translation>
    </message>
</context>
<context>
    <name>plugin::home::CreateTooldataModel</name>
    <message>
        <source>Create Tooldata</source>
        <translation>创建工具数据</translation>
    </message>
    <message>
        <source>Modify Tooldata - </source>
        <translation>修改工具数据 - </translation>
    </message>
    <message>
        <source>Modify Tooldata</source>
        <translation>修改工具数据</translation>
    </message>
</context>
<context>
    <name>plugin::home::CreateSpeeddataModel</name>
    <message>
        <source>Create Speeddata</source>
        <translation>创建速度数据</translation>
    </message>
    <message>
        <source>Modify Speeddata - </source>
        <translation>修改速度数据 - </translation>
    </message>
    <message>
        <source>Modify Speeddata</source>
        <translation>修改速度数据</translation>
    </message>
</context>
<context>
    <name>EventLogTable</name>
    <message>
        <source>Description</source>
        <translation>描述</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>类别</translation>
    </message>
    <message>
        <source>Content</source>
        <translation>内容</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
</context>
<context>
    <name>ImportGeometryPane</name>
    <message>
        <source>Import Geometry</source>
        <translation>导入几何体</translation>
    </message>
    <message>
        <source>Select geometry files</source>
        <translation>选择几何文件</translation>
    </message>
    <message>
        <source>All (*.step *.STEP *.stp *.STP *.igs *.IGS *.iges *.IGES *.stl *.STL)</source>
        <translation>全部 (*.step *.STEP *.stp *.STP *.igs *.IGS *.iges *.IGES *.stl *.STL)</translation>
    </message>
    <message>
        <source>STEP Files (*.step *.STEP *.stp *.STP)</source>
        <translation>STEP 文件 (*.step *.STEP *.stp *.STP)</translation>
    </message>
    <message>
        <source>IGES Files (*.igs *.IGS *.iges *.IGES)</source>
        <translation>IGES 文件 (*.igs *.IGS *.iges *.IGES)</translation>
    </message>
    <message>
        <source>STL Files (*.stl *.STL)</source>
        <translation>STL 文件 (*.stl *.STL)</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Use uniform pose for all geometries</source>
        <translation>所有几何体使用统一位姿</translation>
    </message>
    <message>
        <source>Mesh Parameters</source>
        <translation>网格参数</translation>
    </message>
    <message>
        <source>Linear Deflection</source>
        <translation>线性偏差</translation>
    </message>
    <message>
        <source>Angular Deflection</source>
        <translation>角度偏差</translation>
    </message>
    <message>
        <source>Import Part as Single Body</source>
        <translation>将部件导入为单个实体</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
</TS>
