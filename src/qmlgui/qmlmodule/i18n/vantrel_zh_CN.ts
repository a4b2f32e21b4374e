<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ActionDialog</name>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>AnchorAction</name>
    <message>
        <source>View Anchor</source>
        <translation>查看锚定对象</translation>
    </message>
</context>
<context>
    <name>AnchorInfoPane</name>
    <message>
        <source>Anchored Object</source>
        <translation>已锚定的对象</translation>
    </message>
</context>
<context>
    <name>CurveSelection</name>
    <message>
        <source>Select Curves</source>
        <translation>选择曲线</translation>
    </message>
    <message>
        <source> Curves</source>
        <translation> 曲线</translation>
    </message>
    <message>
        <source>Reverse curve</source>
        <translation>反转曲线方向</translation>
    </message>
    <message>
        <source>Remove from list</source>
        <translation>从列表中移除</translation>
    </message>
</context>
<context>
    <name>DeleteMenuItem</name>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>DriveSettings</name>
    <message>
        <source>Adaptive Spacing</source>
        <translation>自适应间距</translation>
    </message>
    <message>
        <source>Constant</source>
        <translation>等距</translation>
    </message>
    <message>
        <source>Distance (mm)</source>
        <translation>间距 (mm)</translation>
    </message>
    <message>
        <source>Drive Settings</source>
        <translation>驱动设置</translation>
    </message>
    <message>
        <source>Min Spacing (mm)</source>
        <translation>最小间距 (mm)</translation>
    </message>
    <message>
        <source>Motion Pattern</source>
        <translation>运动模式</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>次数</translation>
    </message>
    <message>
        <source>Stepover</source>
        <translation>步距</translation>
    </message>
    <message>
        <source>Zig</source>
        <translation>单向</translation>
    </message>
    <message>
        <source>Zig Zag</source>
        <translation>往复</translation>
    </message>
</context>
<context>
    <name>EdgeSelection</name>
    <message>
        <source>Select Edges</source>
        <translation>选择边</translation>
    </message>
    <message>
        <source>Selection Mode</source>
        <translation>选择模式</translation>
    </message>
    <message>
        <source>Select Edge Individually</source>
        <translation>选择单个边线</translation>
    </message>
    <message>
        <source>Auto-Select Tangent Edges</source>
        <translation>自动选择相切边线</translation>
    </message>
    <message>
        <source>Angle(deg)</source>
        <translation>角度（角度制）</translation>
    </message>
    <message>
        <source> Edges</source>
        <translation> 边</translation>
    </message>
    <message>
        <source>Show Edge Direction</source>
        <translation>显示边的方向</translation>
    </message>
    <message>
        <source>Edge List</source>
        <translation>边列表</translation>
    </message>
    <message>
        <source>Reverse Edge</source>
        <translation>反转边方向</translation>
    </message>
    <message>
        <source>Remove from list</source>
        <translation>从列表中移除</translation>
    </message>
</context>
<context>
    <name>FaceSelection</name>
    <message>
        <source>Select Faces</source>
        <translation>选择面</translation>
    </message>
    <message>
        <source>Selection Mode</source>
        <translation>选择模式</translation>
    </message>
    <message>
        <source>Select Face</source>
        <translation>选择面</translation>
    </message>
    <message>
        <source>Select Faces Individually</source>
        <translation>单独选择面</translation>
    </message>
    <message>
        <source>Auto-Select Adjacent Faces</source>
        <translation>自动选择相邻面</translation>
    </message>
    <message>
        <source>Auto-Select Tangent Faces</source>
        <translation>自动选择相切面</translation>
    </message>
    <message>
        <source>Extension Direction</source>
        <translation>延伸方向</translation>
    </message>
    <message>
        <source> Faces</source>
        <translation> 面</translation>
    </message>
    <message>
        <source>Face List</source>
        <translation>面列表</translation>
    </message>
    <message>
        <source>Delete face</source>
        <translation>删除面</translation>
    </message>
</context>
<context>
    <name>FocusMenuItem</name>
    <message>
        <source>Focus</source>
        <translation>聚焦</translation>
    </message>
    <message>
        <source>Focus on Selected Object </source>
        <translation>聚焦所选对象 </translation>
    </message>
</context>
<context>
    <name>InstructionNavigator</name>
    <message>
        <source>First Instruction</source>
        <translation>第一个指令</translation>
    </message>
    <message>
        <source>Last Instruction</source>
        <translation>最后一个指令</translation>
    </message>
    <message>
        <source>Next Instruction</source>
        <translation>下一个指令</translation>
    </message>
    <message>
        <source>Previous Instruction</source>
        <translation>上一个指令</translation>
    </message>
</context>
<context>
    <name>IsoDirectionOrder</name>
    <message>
        <source>Curve Direction and Order</source>
        <translation>曲线方向与顺序</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>顺序</translation>
    </message>
</context>
<context>
    <name>JogJointSliderEx</name>
    <message>
        <source>Axis</source>
        <translation>轴</translation>
    </message>
    <message>
        <source>Joint</source>
        <translation>关节</translation>
    </message>
    <message>
        <source>Joint Values</source>
        <translation>关节值</translation>
    </message>
</context>
<context>
    <name>JogJointSliderGroup</name>
    <message>
        <source>Axis</source>
        <translation>轴</translation>
    </message>
    <message>
        <source>Joint</source>
        <translation>关节</translation>
    </message>
</context>
<context>
    <name>MachiningRange</name>
    <message>
        <source>End Cut %</source>
        <translation>收刀点 %</translation>
    </message>
    <message>
        <source>End Cut (mm)</source>
        <translation>收刀点（mm）</translation>
    </message>
    <message>
        <source>End Step %</source>
        <translation>终止工步 %</translation>
    </message>
    <message>
        <source>End Step (mm)</source>
        <translation>终止工步（mm）</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>等距偏移</translation>
    </message>
    <message>
        <source>Percentage</source>
        <translation>比例延伸</translation>
    </message>
    <message>
        <source>Start Cut %</source>
        <translation>起切点 %</translation>
    </message>
    <message>
        <source>Start Cut (mm)</source>
        <translation>起切点（mm）</translation>
    </message>
    <message>
        <source>Start Step %</source>
        <translation>起始工步 %</translation>
    </message>
    <message>
        <source>Start Step (mm)</source>
        <translation>起始工步（mm）</translation>
    </message>
    <message>
        <source>Trim and Extend</source>
        <translation>修剪与延伸</translation>
    </message>
</context>
<context>
    <name>MultiSelectMenu</name>
    <message>
        <source>Translate</source>
        <translation>平移</translation>
    </message>
</context>
<context>
    <name>OrientationSpinBox</name>
    <message>
        <source>Orientation (deg, %1)</source>
        <translation>方向 (度, %1)</translation>
    </message>
    <message>
        <source>Orientation (rotation, WXYZ)</source>
        <translation>方向 (旋转, WXYZ)</translation>
    </message>
    <message>
        <source>Quaternion</source>
        <translation>四元数</translation>
    </message>
</context>
<context>
    <name>PointSelection</name>
    <message>
        <source>Select Points</source>
        <translation>选择点</translation>
    </message>
    <message>
        <source>Point Coordinates X, Y, Z(mm)</source>
        <translation>点坐标 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
    <message>
        <source>Modify point</source>
        <translation>编辑点</translation>
    </message>
    <message>
        <source>Delete point</source>
        <translation>删除点</translation>
    </message>
</context>
<context>
    <name>PoseEditor</name>
    <message>
        <source>Click here to select alignment target</source>
        <translation>单击此处选择对齐目标</translation>
    </message>
    <message>
        <source>Position X, Y, Z(mm)</source>
        <translation>位置 X、Y、Z(mm)</translation>
    </message>
</context>
<context>
    <name>PoseMenu</name>
    <message>
        <source>Apply Copied Orientation</source>
        <translation>应用方向</translation>
    </message>
    <message>
        <source>Copy Orientation</source>
        <translation>复制方向</translation>
    </message>
    <message>
        <source>Frame to Frame</source>
        <translation>坐标系到坐标系</translation>
    </message>
    <message>
        <source>Manipulate</source>
        <translation>位姿调整</translation>
    </message>
    <message>
        <source>One Point</source>
        <translation>一点</translation>
    </message>
    <message>
        <source>Place Object</source>
        <translation>放置对象</translation>
    </message>
    <message>
        <source>Pose</source>
        <translation>位姿</translation>
    </message>
    <message>
        <source>Set Normal to Face</source>
        <translation>设为曲面法向</translation>
    </message>
    <message>
        <source>Three Points</source>
        <translation>三点</translation>
    </message>
    <message>
        <source>Two Points</source>
        <translation>两点</translation>
    </message>
</context>
<context>
    <name>RenameMenuItem</name>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
</context>
<context>
    <name>SelectAnchor</name>
    <message>
        <source>Select Anchor</source>
        <translation>选择锚定对象</translation>
    </message>
</context>
<context>
    <name>SelectFace</name>
    <message>
        <source>Select Face</source>
        <translation>选择面</translation>
    </message>
</context>
<context>
    <name>SelectReferenceFrame</name>
    <message>
        <source>Reference Frame</source>
        <translation>参考坐标系</translation>
    </message>
    <message>
        <source>World</source>
        <translation>世界坐标系</translation>
    </message>
    <message>
        <source>Parent</source>
        <translation>父级坐标系</translation>
    </message>
    <message>
        <source>Local</source>
        <translation>本地坐标系</translation>
    </message>
    <message>
        <source>Select Frame</source>
        <translation>选择坐标系</translation>
    </message>
</context>
<context>
    <name>SelectionInput</name>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
</context>
<context>
    <name>ShowOrHideAction</name>
    <message>
        <source>Visible</source>
        <translation>可见</translation>
    </message>
</context>
<context>
    <name>TTextInput</name>
    <message>
        <source>Input is empty.</source>
        <translation>输入为空。</translation>
    </message>
    <message>
        <source>The input already exists.</source>
        <translation>输入的名称已存在。</translation>
    </message>
    <message>
        <source>The input contains illegal chars.</source>
        <translation>输入包含非法字符。</translation>
    </message>
    <message>
        <source>The input is a Ulvar keyword.</source>
        <translation>输入的是 Ulvar 关键字。</translation>
    </message>
</context>
<context>
    <name>TaskSelection</name>
    <message>
        <source>Task</source>
        <translation>任务</translation>
    </message>
</context>
<context>
    <name>TransformTitle</name>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Rotate Around Axis</source>
        <translation>旋转轴</translation>
    </message>
    <message>
        <source>Rotation Step:</source>
        <translation>旋转步长</translation>
    </message>
    <message>
        <source>Step Size: </source>
        <translation>步长</translation>
    </message>
    <message>
        <source>Translate Along Axis</source>
        <translation>平移轴</translation>
    </message>
    <message>
        <source>Translation Step:</source>
        <translation>平移步长</translation>
    </message>
</context>
<context>
    <name>vtl::gui::AnchorInfoModel</name>
    <message>
        <source>View Object Anchor</source>
        <translation>查看锚定对象</translation>
    </message>
</context>
<context>
    <name>TTreeViewDelegate</name>
    <message>
        <source>Input is empty.</source>
        <translation>输入为空。</translation>
    </message>
    <message>
        <source>%1 is a Ulvar keyword.</source>
        <translation>%1 是 Ulvar 关键字。</translation>
    </message>
    <message>
        <source>%1 has illegal chars.</source>
        <translation>%1 含有非法字符。</translation>
    </message>
    <message>
        <source>%1 already exists.</source>
        <translation>%1 已存在。</translation>
    </message>
</context>
<context>
    <name>TargetRangeSelection</name>
    <message>
        <source>Reference Targets</source>
        <translation>参考目标点</translation>
    </message>
    <message>
        <source>From Target:</source>
        <translation>起始目标点：</translation>
    </message>
    <message>
        <source>To Target:</source>
        <translation>终止目标点：</translation>
    </message>
    <message>
        <source>Mid Target %1:</source>
        <translation>中间目标点 %1：</translation>
    </message>
    <message>
        <source>Target Count: %1</source>
        <translation>目标点数量：%1</translation>
    </message>
</context>
<context>
    <name>TrimBoundary</name>
    <message>
        <source>Trim Boundaries</source>
        <translation>修剪边界</translation>
    </message>
    <message>
        <source>List</source>
        <translation>列表</translation>
    </message>
</context>
<context>
    <name>DeleteObjectActionModel</name>
    <message>
        <source>It is not allowed to delete an object with anchored Frame.</source>
        <translation>不允许删除锚定了坐标系的对象。</translation>
    </message>
    <message>
        <source>It is not allowed to delete an object with anchored Wobjdata.</source>
        <translation>不允许删除锚定了工件坐标的对象。</translation>
    </message>
    <message>
        <source>It is not allowed to delete an object if any of its parent objects
 are connected to a library.</source>
        <translation>若对象的任一父对象已连接到库，
则不允许删除该对象。</translation>
    </message>
    <message>
        <source>It is not allowed to delete an object with attachments.</source>
        <translation>不允许删除带有附加对象的对象。</translation>
    </message>
    <message>
        <source>It is not allowed to delete a device that is in use by a controller.</source>
        <translation>不允许删除正被控制器使用的设备。</translation>
    </message>
</context>
<context>
    <name>vtl::gui::PoseEditorModel</name>
    <message>
        <source>Align to %1</source>
        <translation>对齐到 %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Import Robot</source>
        <translation>导入机器人</translation>
    </message>
    <message>
        <source>Import Robot
Import robot that exists in the system model library</source>
        <translation>导入机器人
导入系统模型库中的机器人</translation>
    </message>
    <message>
        <source>Import Tool</source>
        <translation>导入工具</translation>
    </message>
    <message>
        <source>Import Tool
Import tool that exists in the system model library</source>
        <translation>导入工具
导入系统模型库中的工具</translation>
    </message>
    <message>
        <source>Import Device</source>
        <translation>导入设备</translation>
    </message>
    <message>
        <source>Import Device
Import device that exists in the system model library</source>
        <translation>导入设备
导入系统模型库中的设备</translation>
    </message>
    <message>
        <source>Import User Library</source>
        <translation>导入用户库</translation>
    </message>
    <message>
        <source>Import User Library
Import model that exists in the user model library</source>
        <translation>导入用户库
导入用户模型库中的模型</translation>
    </message>
    <message>
        <source>Import Geometry</source>
        <translation>导入几何体</translation>
    </message>
    <message>
        <source>Import Geometric Files
Import STEP, IGES, STL files</source>
        <translation>导入几何文件
导入 STEP、IGES、STL 文件</translation>
    </message>
    <message>
        <source>Import Point Cloud</source>
        <translation>导入点云</translation>
    </message>
    <message>
        <source>Create Frame</source>
        <translation>创建坐标系</translation>
    </message>
    <message>
        <source>Create Wobjdata</source>
        <translation>创建工件坐标</translation>
    </message>
    <message>
        <source>Create Workobject</source>
        <translation>创建工件坐标</translation>
    </message>
    <message>
        <source>Create Tooldata</source>
        <translation>创建工具数据</translation>
    </message>
    <message>
        <source>Create Speeddata</source>
        <translation>创建速度数据</translation>
    </message>
    <message>
        <source>Synchronize Task Data</source>
        <translation>同步任务数据</translation>
    </message>
    <message>
        <source>Synchronize Robot Program
Synchronize motion program data from station to virtual controller</source>
        <translation>同步机器人程序
将工作站中的运动程序数据同步到虚拟控制器</translation>
    </message>
    <message>
        <source>Manual Operation</source>
        <translation>手动操作</translation>
    </message>
    <message>
        <source>Face Area Operation</source>
        <translation>面区域操作</translation>
    </message>
    <message>
        <source>Edge Operation</source>
        <translation>边操作</translation>
    </message>
    <message>
        <source>Face Contouring Operation</source>
        <translation>面轮廓操作</translation>
    </message>
    <message>
        <source>Face Contouring Operation
Create operations from face boundaries</source>
        <translation>面轮廓操作
由面边界创建操作</translation>
    </message>
    <message>
        <source>Contour Offset Operation</source>
        <translation>轮廓偏置操作</translation>
    </message>
    <message>
        <source>Curve Offset Operation</source>
        <translation>曲线偏置操作</translation>
    </message>
    <message>
        <source>Additive Manufacture Operation</source>
        <translation>增材制造操作</translation>
    </message>
    <message>
        <source>Smooth Data</source>
        <translation>平滑数据</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>Alpha</translation>
    </message>
    <message>
        <source>Export to RAPID</source>
        <translation>导出为 RAPID</translation>
    </message>
    <message>
        <source>Export Path to RAPID</source>
        <translation>将路径导出为 RAPID</translation>
    </message>
    <message>
        <source>Export to KRL</source>
        <translation>导出为 KRL</translation>
    </message>
    <message>
        <source>Export Path to KRL</source>
        <translation>将路径导出为 KRL</translation>
    </message>
    <message>
        <source>Export to GSK</source>
        <translation>导出为 GSK</translation>
    </message>
    <message>
        <source>Export Path to GSK</source>
        <translation>将路径导出为 GSK</translation>
    </message>
    <message>
        <source>Export to Fanuc</source>
        <translation>导出为 Fanuc</translation>
    </message>
    <message>
        <source>Export Path to Fanuc</source>
        <translation>将路径导出为 Fanuc</translation>
    </message>
    <message>
        <source>Export to Ulvar</source>
        <translation>导出为 Ulvar</translation>
    </message>
    <message>
        <source>Export Path to Ulvar</source>
        <translation>将路径导出为 Ulvar</translation>
    </message>
    <message>
        <source>Set Display Style</source>
        <translation>设置显示样式</translation>
    </message>
    <message>
        <source>Display Style</source>
        <translation>显示样式</translation>
    </message>
    <message>
        <source>Edit Style</source>
        <translation>编辑样式</translation>
    </message>
    <message>
        <source>Edit object Style</source>
        <translation>编辑对象样式</translation>
    </message>
    <message>
        <source>Set Visibilities</source>
        <translation>设置可见性</translation>
    </message>
    <message>
        <source>Show/Hide</source>
        <translation>显示/隐藏</translation>
    </message>
    <message>
        <source>Graphics Statistics</source>
        <translation>图形统计</translation>
    </message>
    <message>
        <source>Graphics statistics</source>
        <translation>图形统计</translation>
    </message>
    <message>
        <source>View All</source>
        <translation>查看全部</translation>
    </message>
    <message>
        <source>View all</source>
        <translation>查看全部</translation>
    </message>
    <message>
        <source>View Center</source>
        <translation>视图居中</translation>
    </message>
    <message>
        <source>View center</source>
        <translation>视图居中</translation>
    </message>
    <message>
        <source>View Isometric</source>
        <translation>等轴测视图</translation>
    </message>
    <message>
        <source>Isometric</source>
        <translation>等轴测</translation>
    </message>
    <message>
        <source>View Front</source>
        <translation>前视图</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>前</translation>
    </message>
    <message>
        <source>View Back</source>
        <translation>后视图</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>后</translation>
    </message>
    <message>
        <source>View Left</source>
        <translation>左视图</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>View Right</source>
        <translation>右视图</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>View Top</source>
        <translation>俯视图</translation>
    </message>
    <message>
        <source>Top</source>
        <translation>上</translation>
    </message>
    <message>
        <source>View Bottom</source>
        <translation>仰视图</translation>
    </message>
    <message>
        <source>Bottom</source>
        <translation>下</translation>
    </message>
    <message>
        <source>Create Viewpoint</source>
        <translation>创建视点</translation>
    </message>
    <message>
        <source>Create viewpoint</source>
        <translation>创建视点</translation>
    </message>
    <message>
        <source>Move to Viewpoint</source>
        <translation>移动到视点</translation>
    </message>
    <message>
        <source>Move to viewpoint</source>
        <translation>移动到视点</translation>
    </message>
    <message>
        <source>Update Viewpoint</source>
        <translation>更新视点</translation>
    </message>
    <message>
        <source>Update viewpoint</source>
        <translation>更新视点</translation>
    </message>
    <message>
        <source>Graphics Settings</source>
        <translation>图形设置</translation>
    </message>
    <message>
        <source>Light Settings</source>
        <translation>灯光设置</translation>
    </message>
    <message>
        <source>Light Setting</source>
        <translation>灯光设置</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation>保存文件</translation>
    </message>
    <message>
        <source>Create Assembly</source>
        <translation>创建装配体</translation>
    </message>
    <message>
        <source>Empty Assembly
Create an empty assembly</source>
        <translation>空装配体
创建一个空装配体</translation>
    </message>
    <message>
        <source>Create Part</source>
        <translation>创建部件</translation>
    </message>
    <message>
        <source>Empty Part
Create an empty part</source>
        <translation>空部件
创建一个空部件</translation>
    </message>
    <message>
        <source>Create Solid</source>
        <translation>创建实体</translation>
    </message>
    <message>
        <source>Solid
Create a solid body such as box, cone, cylinder, etc</source>
        <translation>实体
创建长方体、圆锥体、圆柱体等实体</translation>
    </message>
    <message>
        <source>Create Surface</source>
        <translation>创建曲面</translation>
    </message>
    <message>
        <source>Surface
Create a surface body such as circle, rectangle, polygon or surface from curve</source>
        <translation>曲面
创建圆形、矩形、多边形或由曲线生成的曲面</translation>
    </message>
    <message>
        <source>Create Curve</source>
        <translation>创建曲线</translation>
    </message>
    <message>
        <source>Curve
Create curves such as line, circle, arc, etc</source>
        <translation>曲线
创建直线、圆、圆弧等曲线</translation>
    </message>
    <message>
        <source>Create Advanced Curve</source>
        <translation>创建高级曲线</translation>
    </message>
    <message>
        <source>Advanced Curve</source>
        <translation>高级曲线</translation>
    </message>
    <message>
        <source>Boolean Operation</source>
        <translation>布尔运算</translation>
    </message>
    <message>
        <source>Boolean Operation
Boolean operations between two solid</source>
        <translation>布尔运算
两个实体之间的布尔运算</translation>
    </message>
    <message>
        <source>Create Point</source>
        <translation>创建点</translation>
    </message>
    <message>
        <source>Create Chamfer</source>
        <translation>创建倒角</translation>
    </message>
    <message>
        <source>Create Fillet</source>
        <translation>创建圆角</translation>
    </message>
    <message>
        <source>Extract Faces</source>
        <translation>提取面</translation>
    </message>
    <message>
        <source>Extract Faces into a New Part</source>
        <translation>将面提取为新部件</translation>
    </message>
    <message>
        <source>Create Smart Component</source>
        <translation>创建智能组件</translation>
    </message>
    <message>
        <source>Smart Component
Create smart component. Opens the Smart Component editor</source>
        <translation>智能组件
创建智能组件，并打开智能组件编辑器</translation>
    </message>
    <message>
        <source>Create Mechanism</source>
        <translation>创建机构</translation>
    </message>
    <message>
        <source>Create Tool</source>
        <translation>创建工具</translation>
    </message>
    <message>
        <source>Measure</source>
        <translation>测量</translation>
    </message>
    <message>
        <source>Measurement
Calculates various measurements of objects</source>
        <translation>测量
计算对象的各种测量值</translation>
    </message>
    <message>
        <source>Start simulation</source>
        <translation>开始仿真</translation>
    </message>
    <message>
        <source>Resume simulation</source>
        <translation>继续仿真</translation>
    </message>
    <message>
        <source>Pause simulation</source>
        <translation>暂停仿真</translation>
    </message>
    <message>
        <source>Step simulation</source>
        <translation>单步仿真</translation>
    </message>
    <message>
        <source>Stop simulation</source>
        <translation>停止仿真</translation>
    </message>
    <message>
        <source>Restore state</source>
        <translation>恢复状态</translation>
    </message>
    <message>
        <source>Restore the station state</source>
        <translation>恢复工作站状态</translation>
    </message>
    <message>
        <source>Save state</source>
        <translation>保存状态</translation>
    </message>
    <message>
        <source>Save the current state</source>
        <translation>保存当前状态</translation>
    </message>
    <message>
        <source>Load state</source>
        <translation>加载状态</translation>
    </message>
    <message>
        <source>Simulation setup</source>
        <translation>仿真设置</translation>
    </message>
    <message>
        <source>Station logic</source>
        <translation>工作站逻辑</translation>
    </message>
    <message>
        <source>I/O simulation</source>
        <translation>I/O 仿真</translation>
    </message>
    <message>
        <source>View and set I/O signals of various components</source>
        <translation>查看并设置各组件的 I/O 信号</translation>
    </message>
    <message>
        <source>Signal analyzer</source>
        <translation>信号分析器</translation>
    </message>
    <message>
        <source>Display and analyze signal data during simulation</source>
        <translation>在仿真过程中显示并分析信号数据</translation>
    </message>
    <message>
        <source>Signal setup</source>
        <translation>信号设置</translation>
    </message>
    <message>
        <source>Configure the signals to be saved during next simulation</source>
        <translation>配置下次仿真时要保存的信号</translation>
    </message>
    <message>
        <source>Signal history</source>
        <translation>信号历史</translation>
    </message>
    <message>
        <source>Organize saved signal data for further analysis</source>
        <translation>整理已保存的信号数据以供进一步分析</translation>
    </message>
    <message>
        <source>Tcp trace</source>
        <translation>TCP 轨迹</translation>
    </message>
    <message>
        <source>TcpTrace</source>
        <translation>TCP 轨迹</translation>
    </message>
</context>
<context>
    <name>vtl::gui::SelectFrameModel</name>
    <message>
        <source>Click here to select frame (Current: World)</source>
        <translation>单击此处选择坐标系（当前：世界坐标系）</translation>
    </message>
</context>
<context>
    <name>TreeItemType</name>
    <message>
        <source>Assembly</source>
        <translation>装配体</translation>
    </message>
    <message>
        <source>Body</source>
        <translation>几何体</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>坐标系</translation>
    </message>
    <message>
        <source>Manipulator</source>
        <translation>机械臂</translation>
    </message>
    <message>
        <source>Part</source>
        <translation>部件</translation>
    </message>
    <message>
        <source>PointCloud</source>
        <translation>点云</translation>
    </message>
    <message>
        <source>SmartComponent</source>
        <translation>智能组件</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>目标点</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Tooldata</source>
        <translation>工具数据</translation>
    </message>
    <message>
        <source>Wobjdata</source>
        <translation>工件坐标</translation>
    </message>
</context>
<context>
    <name>vtl::gui::ModifyMultiMotionTypeModel</name>
    <message>
        <source>Keep Original</source>
        <translation>保持原样</translation>
    </message>
</context>
<context>
    <name>vtl::gui::OgreItem</name>
    <message>
        <source>The 3D view needs a display with OpenGL</source>
        <translation>三维视图需要支持 OpenGL 的显示环境</translation>
    </message>
    <message>
        <source>The 3D view needs OpenGL</source>
        <translation>三维视图需要 OpenGL</translation>
    </message>
    <message>
        <source>The 3D view is shown in another window</source>
        <translation>三维视图显示在另一个窗口中</translation>
    </message>
    <message>
        <source>The 3D view could not start: %1</source>
        <translation>三维视图无法启动：%1</translation>
    </message>
</context>
<context>
    <name>vtl::gui::StationDataModel</name>
    <message>
        <source>Speeddata</source>
        <translation>速度数据</translation>
    </message>
    <message>
        <source>Tooldata</source>
        <translation>工具数据</translation>
    </message>
    <message>
        <source>Workobjects</source>
        <translation>工件坐标</translation>
    </message>
</context>
<context>
    <name>vtl::gui::TargetRangeSelectionModel</name>
    <message>
        <source>Select a move instruction</source>
        <translation>选择一条运动指令</translation>
    </message>
</context>
<context>
    <name>vtl::gui::TreeModel</name>
    <message>
        <source>Operations</source>
        <translation>操作</translation>
    </message>
</context>
</TS>
