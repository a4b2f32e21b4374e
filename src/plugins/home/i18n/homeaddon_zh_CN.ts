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
        <source>The name is taken.</source>
        <translation>名称已被使用。</translation>
    </message>
    <message>
        <source>Choose a robot model first</source>
        <translation>请先选择一个机器人型号</translation>
    </message>
    <message>
        <source>The model could not be downloaded; choose it again to retry</source>
        <translation>模型无法下载；请重新选择以重试</translation>
    </message>
    <message>
        <source>The model is still being downloaded</source>
        <translation>模型仍在下载中</translation>
    </message>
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
        <source>The name is taken.</source>
        <translation>名称已被使用。</translation>
    </message>
    <message>
        <source>The chosen positioner's model file is missing</source>
        <translation>所选变位机的模型文件不存在</translation>
    </message>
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
        <source>The name is taken.</source>
        <translation>名称已被使用。</translation>
    </message>
    <message>
        <source>The chosen track's model file is missing</source>
        <translation>所选导轨的模型文件不存在</translation>
    </message>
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
        <source>The name is taken.</source>
        <translation>名称已被使用。</translation>
    </message>
    <message>
        <source>The chosen tool's model file is missing</source>
        <translation>所选工具的模型文件不存在</translation>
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
    <name>plugin::home::AttachObjectPaneModel</name>
    <message>
        <source>Attach Source Object - </source>
        <translation>安装源对象 - </translation>
    </message>
</context>
<context>
    <name>AttachObjectPane</name>
    <message>
        <source>The source object cannot be attached</source>
        <translation>源对象无法被安装</translation>
    </message>
    <message>
        <source>Pick the target in the tree</source>
        <translation>请在树中选取目标</translation>
    </message>
    <message>
        <source>The source object cannot be attached to the picked target</source>
        <translation>源对象无法安装到选取的目标上</translation>
    </message>
    <message>
        <source>Choose the frame, wrist or link of the target to attach the robot to</source>
        <translation>请选择机器人要安装到的目标框架、手腕或连杆</translation>
    </message>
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
        <source>The station has no task</source>
        <translation>工作站中没有任务</translation>
    </message>
    <message>
        <source>Enter a name that no other task data has</source>
        <translation>请输入其他任务数据未使用的名称</translation>
    </message>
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
        <source>The station has no task</source>
        <translation>工作站中没有任务</translation>
    </message>
    <message>
        <source>Each speed is a number of 0 or more</source>
        <translation>每个速度都须是不小于 0 的数</translation>
    </message>
    <message>
        <source>Enter a name that no other task data has</source>
        <translation>请输入其他任务数据未使用的名称</translation>
    </message>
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
    <message>
        <source>The speed &quot;%1&quot; is not a number of 0 or more.</source>
        <translation>速度“%1”不是大于或等于 0 的数字。</translation>
    </message>
    <message>
        <source>The name &quot;%1&quot; is invalid or in use.</source>
        <translation>名称“%1”无效或已被使用。</translation>
    </message>
    <message>
        <source>Object %1 is no speed data.</source>
        <translation>对象 %1 不是速度数据。</translation>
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
    <message>
        <source>Step size</source>
        <translation>步长</translation>
    </message>
</context>
<context>
    <name>ImportGeometryPane</name>
    <message>
        <source>The geometry is being imported</source>
        <translation>正在导入几何体</translation>
    </message>
    <message>
        <source>Add a geometry file first</source>
        <translation>请先添加几何体文件</translation>
    </message>
    <message>
        <source>Select a file in the list first</source>
        <translation>请先在列表中选择一个文件</translation>
    </message>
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
<context>
    <name>CreateFrameCirclePoints</name>
    <message>
        <source>Point 1</source>
        <translation>点 1</translation>
    </message>
    <message>
        <source>Point 2</source>
        <translation>点 2</translation>
    </message>
    <message>
        <source>Point 3</source>
        <translation>点 3</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreateFrameFromPointsPane</name>
    <message>
        <source>The name is taken.</source>
        <translation>名称已被使用。</translation>
    </message>
    <message>
        <source>The three points must be apart and not on one line</source>
        <translation>三个点必须互不重合且不在一条直线上</translation>
    </message>
    <message>
        <source>Frame Position (mm)</source>
        <translation>框架位置 (mm)</translation>
    </message>
    <message>
        <source>Point on X axis (mm)</source>
        <translation>X 轴上的点 (mm)</translation>
    </message>
    <message>
        <source>Point on X Axis (mm)</source>
        <translation>X 轴上的点 (mm)</translation>
    </message>
    <message>
        <source>Point on X-Y plane (mm)</source>
        <translation>X-Y 平面上的点 (mm)</translation>
    </message>
    <message>
        <source>Point on X-Y Plane (mm)</source>
        <translation>X-Y 平面上的点 (mm)</translation>
    </message>
    <message>
        <source>First Point on X axis (mm)</source>
        <translation>X 轴上的第一点 (mm)</translation>
    </message>
    <message>
        <source>Second Point on X axis (mm)</source>
        <translation>X 轴上的第二点 (mm)</translation>
    </message>
    <message>
        <source>Point on Y axis (mm)</source>
        <translation>Y 轴上的点 (mm)</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Three Points</source>
        <translation>三点</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreateFramePane</name>
    <message>
        <source>The name is taken.</source>
        <translation>名称已被使用。</translation>
    </message>
    <message>
        <source>Frame Position (mm)</source>
        <translation>框架位置 (mm)</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>FrameNameInput</name>
    <message>
        <source>Frame Name</source>
        <translation>框架名称</translation>
    </message>
</context>
<context>
    <name>FrameToFrame</name>
    <message>
        <source>From Frame</source>
        <translation>起始框架</translation>
    </message>
    <message>
        <source>To Frame</source>
        <translation>目标框架</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>ManipulateObjectPane</name>
    <message>
        <source>Move Data Objects Following the Robot :</source>
        <translation>数据对象随机器人移动：</translation>
    </message>
    <message>
        <source>Please select</source>
        <translation>请选择</translation>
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
        <source>Select Target:</source>
        <translation>选择目标：</translation>
    </message>
    <message>
        <source>To Target</source>
        <translation>目标点</translation>
    </message>
    <message>
        <source>Circle Target</source>
        <translation>圆弧中间点</translation>
    </message>
    <message>
        <source>Select a move instruction in the tree</source>
        <translation>请在树中选择一条运动指令</translation>
    </message>
    <message>
        <source>Switch</source>
        <translation>切换</translation>
    </message>
    <message>
        <source>Switch the handle between the object and the reference frame</source>
        <translation>在对象与参考坐标系之间切换操纵器</translation>
    </message>
    <message>
        <source>Handle at Reference Frame</source>
        <translation>操纵器位于参考坐标系</translation>
    </message>
    <message>
        <source>Handle at Object</source>
        <translation>操纵器位于对象</translation>
    </message>
    <message>
        <source>Translation Step (mm)</source>
        <translation>平移步长 (mm)</translation>
    </message>
    <message>
        <source>Rotation Step (deg)</source>
        <translation>旋转步长 (度)</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>PlaceObject</name>
    <message>
        <source>Choose first whether the robot's data follow it</source>
        <translation>请先选择机器人的数据是否跟随移动</translation>
    </message>
    <message>
        <source>Enter a To point other than the From point</source>
        <translation>请输入与起点不同的终点</translation>
    </message>
    <message>
        <source>Each end needs two different points</source>
        <translation>每一端都需要两个不同的点</translation>
    </message>
    <message>
        <source>Each end needs three points that make a frame</source>
        <translation>每一端都需要能构成框架的三个点</translation>
    </message>
    <message>
        <source>Primary Point - From (mm)</source>
        <translation>主点 - 起始 (mm)</translation>
    </message>
    <message>
        <source>Primary Point - To (mm)</source>
        <translation>主点 - 目标 (mm)</translation>
    </message>
    <message>
        <source>Point on X-Axis - From (mm)</source>
        <translation>X 轴上的点 - 起始 (mm)</translation>
    </message>
    <message>
        <source>Point on X-Axis - To (mm)</source>
        <translation>X 轴上的点 - 目标 (mm)</translation>
    </message>
    <message>
        <source>Point on Y-Axis - From (mm)</source>
        <translation>Y 轴上的点 - 起始 (mm)</translation>
    </message>
    <message>
        <source>Point on Y-Axis - To (mm)</source>
        <translation>Y 轴上的点 - 目标 (mm)</translation>
    </message>
    <message>
        <source>Translate along these axes:</source>
        <translation>沿以下轴平移：</translation>
    </message>
    <message>
        <source>Move Data Objects Following the Robot : </source>
        <translation>数据对象随机器人移动：</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>TranslateObjectsPane</name>
    <message>
        <source>Finish editing the step first</source>
        <translation>请先完成步长编辑</translation>
    </message>
    <message>
        <source>Choose first whether the robot's data follow it</source>
        <translation>请先选择数据对象是否随机器人移动</translation>
    </message>
    <message>
        <source>Move Data Objects Following the Robot :</source>
        <translation>数据对象随机器人移动：</translation>
    </message>
    <message>
        <source>Please select</source>
        <translation>请选择</translation>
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
        <source>Translation Step (mm)</source>
        <translation>平移步长 (mm)</translation>
    </message>
</context>
<context>
    <name>ImportPointCloud</name>
    <message>
        <source>The point cloud &quot;%1&quot; was not imported: %2</source>
        <translation>点云“%1”未导入：%2</translation>
    </message>
    <message>
        <source>the file does not exist</source>
        <translation>文件不存在</translation>
    </message>
    <message>
        <source>the file holds no point it could read</source>
        <translation>文件中没有可读取的点</translation>
    </message>
    <message>
        <source>Import Point Cloud</source>
        <translation>导入点云</translation>
    </message>
</context>
<context>
    <name>ImportUserLibraryPane</name>
    <message>
        <source>The name is taken.</source>
        <translation>名称已被使用。</translation>
    </message>
    <message>
        <source>Object Name</source>
        <translation>对象名称</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
</context>
<context>
    <name>MoveFailure</name>
    <message>
        <source>%1 must be a number.</source>
        <translation>%1 必须是数字。</translation>
    </message>
</context>
<context>
    <name>MoveObjectPane</name>
    <message>
        <source>A subobject of a library-connected object stays where it is</source>
        <translation>与库相连的对象的子对象不能移动</translation>
    </message>
    <message>
        <source>Pick the new parent in the tree</source>
        <translation>请在树中选取新的父对象</translation>
    </message>
    <message>
        <source>The picked object cannot hold the source object</source>
        <translation>选取的对象不能容纳源对象</translation>
    </message>
    <message>
        <source>Parent</source>
        <translation>父对象</translation>
    </message>
    <message>
        <source>Parent Object is Invalid</source>
        <translation>父对象无效</translation>
    </message>
    <message>
        <source>Keep Position of the Source Object</source>
        <translation>保持源对象的位置</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Moving a subobject of a library-connected object is not allowed.</source>
        <translation>不允许移动与库关联的对象的子对象。</translation>
    </message>
</context>
<context>
    <name>SaveAsLibraryPane</name>
    <message>
        <source>The object is saved as a library already</source>
        <translation>该对象已保存为库</translation>
    </message>
    <message>
        <source>The name is empty, not valid or taken.</source>
        <translation>名称为空、无效或已被使用。</translation>
    </message>
    <message>
        <source>File name cannot be empty, please input!</source>
        <translation>文件名不能为空，请输入！</translation>
    </message>
    <message>
        <source>The model already exists. Are you sure you want to replace it?</source>
        <translation>该模型已存在。确定要替换它吗？</translation>
    </message>
    <message>
        <source>The folder name is invalid!</source>
        <translation>文件夹名称无效！</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>保存路径</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>Only top-level objects can be saved as libraries.</source>
        <translation>只有顶层对象可以另存为库。</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>SetLocalOriginPane</name>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>SetNormalToFace</name>
    <message>
        <source>Face</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Click a face in the 3D view.</source>
        <translation>在三维视图中单击一个面。</translation>
    </message>
    <message>
        <source>Normal Axis</source>
        <translation>法向轴</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Pick a face first</source>
        <translation>请先选取一个面</translation>
    </message>
</context>
<context>
    <name>ShowWorkEnvelopePane</name>
    <message>
        <source>Select Work Envelope Target</source>
        <translation>选择工作范围目标</translation>
    </message>
    <message>
        <source>Robot Wrist</source>
        <translation>机器人手腕</translation>
    </message>
    <message>
        <source>Held Object</source>
        <translation>持有的对象</translation>
    </message>
    <message>
        <source>Display Settings</source>
        <translation>显示设置</translation>
    </message>
    <message>
        <source>2D Outline</source>
        <translation>二维轮廓</translation>
    </message>
    <message>
        <source>3D Volume</source>
        <translation>三维体积</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>plugin::home::CreateFrameModel</name>
    <message>
        <source>Create Frame</source>
        <translation>创建框架</translation>
    </message>
    <message>
        <source>Create Frame From Points</source>
        <translation>从点创建框架</translation>
    </message>
    <message>
        <source>Create Frame From Circle Points</source>
        <translation>从圆上的点创建框架</translation>
    </message>
</context>
<context>
    <name>plugin::home::FrameToFrameModel</name>
    <message>
        <source>Place Object from Frame to Frame</source>
        <translation>从框架到框架放置对象</translation>
    </message>
</context>
<context>
    <name>plugin::home::ManipulateObjectModel</name>
    <message>
        <source>Select target</source>
        <translation>选择目标</translation>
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
        <source>Manipulate</source>
        <translation>操纵</translation>
    </message>
    <message>
        <source>Move</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>The translation</source>
        <translation>平移量</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>The rotation</source>
        <translation>旋转量</translation>
    </message>
    <message>
        <source>Set pose</source>
        <translation>设置位姿</translation>
    </message>
    <message>
        <source>Reference frame</source>
        <translation>参考坐标系</translation>
    </message>
    <message>
        <source>Switch handle</source>
        <translation>切换手柄</translation>
    </message>
    <message>
        <source>Drag</source>
        <translation>拖动</translation>
    </message>
</context>
<context>
    <name>plugin::home::MoveObjectPaneModel</name>
    <message>
        <source>Move Source Object - </source>
        <translation>移动源对象 - </translation>
    </message>
</context>
<context>
    <name>plugin::home::PlaceObjectModel</name>
    <message>
        <source>Place Object</source>
        <translation>放置对象</translation>
    </message>
    <message>
        <source>Place Object - </source>
        <translation>放置对象 - </translation>
    </message>
</context>
<context>
    <name>plugin::home::SaveAsLibraryModel</name>
    <message>
        <source>Save As Library - </source>
        <translation>另存为库 - </translation>
    </message>
</context>
<context>
    <name>plugin::home::SetLocalOriginModel</name>
    <message>
        <source>Set Local Origin - </source>
        <translation>设置本地原点 - </translation>
    </message>
</context>
<context>
    <name>plugin::home::SetNormalToFaceModel</name>
    <message>
        <source>Set Normal to Face</source>
        <translation>设置为面的法向</translation>
    </message>
</context>
<context>
    <name>plugin::home::ShowWorkEnvelopeModel</name>
    <message>
        <source>Work Envelope - </source>
        <translation>工作范围 - </translation>
    </message>
</context>
<context>
    <name>plugin::home::TranslateObjectsModel</name>
    <message>
        <source>The translation step</source>
        <translation>平移步长</translation>
    </message>
    <message>
        <source>Translate Objects</source>
        <translation>平移对象</translation>
    </message>
    <message>
        <source>The translation</source>
        <translation>平移量</translation>
    </message>
</context>
<context>
    <name>plugin::home::UIManager</name>
    <message>
        <source>Manipulate </source>
        <translation>操纵 </translation>
    </message>
</context>
</TS>
