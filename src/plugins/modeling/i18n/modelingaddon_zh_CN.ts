<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CreateArcPane</name>
    <message>
        <source>Start Point X, Y, Z(mm)</source>
        <translation>起点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Mid Point X, Y, Z(mm)</source>
        <translation>中间点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>End Point X, Y, Z(mm)</source>
        <translation>终点 X, Y, Z(mm)</translation>
    </message>
</context>
<context>
    <name>CreateBoxPane</name>
    <message>
        <source>Corner Point X, Y, Z(mm)</source>
        <translation>角点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Length (mm)</source>
        <translation>长度 (mm)</translation>
    </message>
    <message>
        <source>Width (mm)</source>
        <translation>宽度 (mm)</translation>
    </message>
    <message>
        <source>Height (mm)</source>
        <translation>高度 (mm)</translation>
    </message>
</context>
<context>
    <name>CreateCirclePane</name>
    <message>
        <source>Center Point X, Y, Z(mm)</source>
        <translation>中心点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Radius (mm)</source>
        <translation>半径 (mm)</translation>
    </message>
    <message>
        <source>Diameter (mm)</source>
        <translation>直径 (mm)</translation>
    </message>
</context>
<context>
    <name>CreateConePane</name>
    <message>
        <source>Base Center Point X, Y, Z(mm)</source>
        <translation>底面中心点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Radius (mm)</source>
        <translation>半径 (mm)</translation>
    </message>
    <message>
        <source>Diameter (mm)</source>
        <translation>直径 (mm)</translation>
    </message>
    <message>
        <source>Height (mm)</source>
        <translation>高度 (mm)</translation>
    </message>
</context>
<context>
    <name>CreateCylinderPane</name>
    <message>
        <source>Base Center Point X, Y, Z(mm)</source>
        <translation>底面中心点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Radius (mm)</source>
        <translation>半径 (mm)</translation>
    </message>
    <message>
        <source>Diameter (mm)</source>
        <translation>直径 (mm)</translation>
    </message>
    <message>
        <source>Height (mm)</source>
        <translation>高度 (mm)</translation>
    </message>
</context>
<context>
    <name>CreateEllipsePane</name>
    <message>
        <source>Center Point X, Y, Z(mm)</source>
        <translation>中心点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Major Axis End Point X, Y, Z(mm)</source>
        <translation>长轴端点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Minor Radius (mm)</source>
        <translation>短半径 (mm)</translation>
    </message>
</context>
<context>
    <name>CreateEllipticalArcPane</name>
    <message>
        <source>Center Point X, Y, Z(mm)</source>
        <translation>中心点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Major Axis End Point X, Y, Z(mm)</source>
        <translation>长轴端点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Minor Axis End Point X, Y, Z(mm)</source>
        <translation>短轴端点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Start Angle (deg)</source>
        <translation>起始角度 (deg)</translation>
    </message>
    <message>
        <source>End Angle (deg)</source>
        <translation>终止角度 (deg)</translation>
    </message>
</context>
<context>
    <name>CreateLinePane</name>
    <message>
        <source>Start Point X, Y, Z(mm)</source>
        <translation>起点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>End Point X, Y, Z(mm)</source>
        <translation>终点 X, Y, Z(mm)</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreatePartModel</name>
    <message>
        <source>Create Box</source>
        <translation>创建矩形体</translation>
    </message>
    <message>
        <source>Create Cone</source>
        <translation>创建圆锥体</translation>
    </message>
    <message>
        <source>Create Cylinder</source>
        <translation>创建圆柱体</translation>
    </message>
    <message>
        <source>Create Sphere</source>
        <translation>创建球体</translation>
    </message>
    <message>
        <source>Create Line</source>
        <translation>创建直线</translation>
    </message>
    <message>
        <source>Create Circle</source>
        <translation>创建圆</translation>
    </message>
    <message>
        <source>Create Three-Point Circle</source>
        <translation>创建三点圆</translation>
    </message>
    <message>
        <source>Create Arc</source>
        <translation>创建圆弧</translation>
    </message>
    <message>
        <source>Create Elliptical Arc</source>
        <translation>创建椭圆弧</translation>
    </message>
    <message>
        <source>Create Ellipse</source>
        <translation>创建椭圆</translation>
    </message>
    <message>
        <source>Create Rectangle</source>
        <translation>创建矩形</translation>
    </message>
    <message>
        <source>Create Polygon</source>
        <translation>创建多边形</translation>
    </message>
    <message>
        <source>Create Polyline</source>
        <translation>创建多段线</translation>
    </message>
    <message>
        <source>Create Spline</source>
        <translation>创建样条曲线</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>a box needs a positive length, width and height</source>
        <translation>矩形体的长、宽、高必须为正数</translation>
    </message>
</context>
<context>
    <name>CreatePolygonPane</name>
    <message>
        <source>Center Point X, Y, Z(mm)</source>
        <translation>中心点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>First Vertex Point X, Y, Z(mm)</source>
        <translation>第一顶点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Number of Vertices</source>
        <translation>顶点数</translation>
    </message>
</context>
<context>
    <name>CreateRectanglePane</name>
    <message>
        <source>Start Point X, Y, Z(mm)</source>
        <translation>起点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Length (mm)</source>
        <translation>长度 (mm)</translation>
    </message>
    <message>
        <source>Width (mm)</source>
        <translation>宽度 (mm)</translation>
    </message>
</context>
<context>
    <name>CreateSpherePane</name>
    <message>
        <source>Center Point X, Y, Z(mm)</source>
        <translation>中心点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Radius (mm)</source>
        <translation>半径 (mm)</translation>
    </message>
    <message>
        <source>Diameter (mm)</source>
        <translation>直径 (mm)</translation>
    </message>
</context>
<context>
    <name>CreateThreePointCirclePane</name>
    <message>
        <source>First Point X, Y, Z(mm)</source>
        <translation>第一点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Second Point X, Y, Z(mm)</source>
        <translation>第二点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Third Point X, Y, Z(mm)</source>
        <translation>第三点 X, Y, Z(mm)</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::MechanismTreeModel</name>
    <message>
        <source>Wrist Frame</source>
        <translation>腕部坐标系</translation>
    </message>
    <message>
        <source>Device Frames</source>
        <translation>设备坐标系</translation>
    </message>
    <message>
        <source>Tooldata</source>
        <translation>工具数据</translation>
    </message>
    <message>
        <source>Links</source>
        <translation>连杆</translation>
    </message>
    <message>
        <source>Joints</source>
        <translation>关节</translation>
    </message>
    <message>
        <source>Dependencies</source>
        <translation>关联关系</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::ModelingAddon</name>
    <message>
        <source>Modeling</source>
        <translation>建模</translation>
    </message>
</context>
<context>
    <name>PartPane</name>
    <message>
        <source>The points coincide.</source>
        <translation>这些点重合。</translation>
    </message>
    <message>
        <source>The points are collinear.</source>
        <translation>这些点共线。</translation>
    </message>
    <message>
        <source>Part Name</source>
        <translation>部件名称</translation>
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
    <name>PointListPane</name>
    <message>
        <source>Added points should not be identical.</source>
        <translation>添加的点不能相同。</translation>
    </message>
    <message>
        <source>Add new point</source>
        <translation>添加新点</translation>
    </message>
    <message>
        <source>Modify Point</source>
        <translation>修改点</translation>
    </message>
    <message>
        <source>Modify point</source>
        <translation>修改点</translation>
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
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Points</source>
        <translation>点</translation>
    </message>
    <message>
        <source>Delete point</source>
        <translation>删除点</translation>
    </message>
    <message>
        <source>Create Closed Curve</source>
        <translation>创建闭合曲线</translation>
    </message>
</context>
<context>
    <name>ReferenceFrameRow</name>
    <message>
        <source>Reference Frame</source>
        <translation>参考坐标系</translation>
    </message>
    <message>
        <source>World</source>
        <translation>世界坐标系</translation>
    </message>
</context>
<context>
    <name>CreateFilletPane</name>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Radius (mm)</source>
        <translation>半径 (mm)</translation>
    </message>
</context>
<context>
    <name>CreateChamferPane</name>
    <message>
        <source>Angle (deg)</source>
        <translation>角度 (deg)</translation>
    </message>
    <message>
        <source>Create Chamfer</source>
        <translation>创建倒角</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Length 1 (mm)</source>
        <translation>长度 1 (mm)</translation>
    </message>
    <message>
        <source>Length 2 (mm)</source>
        <translation>长度 2 (mm)</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>模式</translation>
    </message>
</context>
<context>
    <name>BooleanSubtractPane</name>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Click here to select a cutting Body</source>
        <translation>单击此处选择切割体</translation>
    </message>
    <message>
        <source>Click here to select a target body</source>
        <translation>单击此处选择目标体</translation>
    </message>
    <message>
        <source>Cutting Body</source>
        <translation>切割体</translation>
    </message>
    <message>
        <source>It is not allowed to delete an object with anchored Frame, Wobj.</source>
        <translation>不允许删除带有锚定框架或工件坐标的对象。</translation>
    </message>
    <message>
        <source>Keep Source Bodies</source>
        <translation>保留源实体</translation>
    </message>
    <message>
        <source>Select a Body as cutting tool</source>
        <translation>选择一个实体作为切割工具</translation>
    </message>
    <message>
        <source>Select a target body</source>
        <translation>选择目标体</translation>
    </message>
    <message>
        <source>Target Body</source>
        <translation>目标体</translation>
    </message>
</context>
<context>
    <name>ExtractFaces</name>
    <message>
        <source>Extract Remaining Faces</source>
        <translation>提取其余表面</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>提取</translation>
    </message>
    <message>
        <source>Sew Faces</source>
        <translation>缝合表面</translation>
    </message>
</context>
<context>
    <name>CreateIsoparametricCurvesPane</name>
    <message>
        <source>Click here to select face from 3D view.</source>
        <translation>单击此处从三维视图中选择表面。</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Curve Direction</source>
        <translation>曲线方向</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>顺序</translation>
    </message>
    <message>
        <source>Select face from 3D view.</source>
        <translation>从三维视图中选择表面。</translation>
    </message>
    <message>
        <source>Select face</source>
        <translation>选择表面</translation>
    </message>
</context>
<context>
    <name>CreateRadialCurvesPane</name>
    <message>
        <source>Base Face</source>
        <translation>基准面</translation>
    </message>
    <message>
        <source>Click here to select face from 3D view.</source>
        <translation>单击此处从三维视图中选择表面。</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Curve Order and Direction</source>
        <translation>曲线顺序和方向</translation>
    </message>
    <message>
        <source>Guideline Type</source>
        <translation>导引线类型</translation>
    </message>
    <message>
        <source>Inner Boundary</source>
        <translation>内边界</translation>
    </message>
    <message>
        <source>Intersection Edges</source>
        <translation>相交边</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Reverse Direction</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Reverse Order</source>
        <translation>逆序</translation>
    </message>
    <message>
        <source>Select face from 3D view.</source>
        <translation>从三维视图中选择表面。</translation>
    </message>
    <message>
        <source>Side Set</source>
        <translation>侧面集</translation>
    </message>
</context>
<context>
    <name>CreateSectionCurve</name>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Section Plane Normal Direction</source>
        <translation>截面法线方向</translation>
    </message>
    <message>
        <source>X Axis</source>
        <translation>X 轴</translation>
    </message>
    <message>
        <source>Y Axis</source>
        <translation>Y 轴</translation>
    </message>
    <message>
        <source>Z Axis</source>
        <translation>Z 轴</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::BooleanOperationModel</name>
    <message>
        <source>A body of a mechanism&apos;s part cannot be cut without keeping its part.</source>
        <translation>机构零件的实体只能在保留其零件时被切割。</translation>
    </message>
    <message>
        <source>Boolean Operation:Subtract</source>
        <translation>布尔运算:相减</translation>
    </message>
    <message>
        <source>Cannot subtract: %1</source>
        <translation>无法相减：%1</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateFilletModel</name>
    <message>
        <source>Create Fillet</source>
        <translation>创建圆角</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::ExtractFacesModel</name>
    <message>
        <source>Cannot %1: %2</source>
        <translation>无法%1：%2</translation>
    </message>
    <message>
        <source>Extract Faces</source>
        <translation>提取表面</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateIsoparametricCurvesModel</name>
    <message>
        <source>Cannot compute the iso-parametric curves: %1</source>
        <translation>无法计算等参数曲线：%1</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>Cannot use the face: %1</source>
        <translation>无法使用该表面：%1</translation>
    </message>
    <message>
        <source>Create Isoparametric Curves</source>
        <translation>创建等参数曲线</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateRadialCurvesModel</name>
    <message>
        <source>Cannot compute the radial curves: %1</source>
        <translation>无法计算径向曲线：%1</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>Cannot use the face: %1</source>
        <translation>无法使用该表面：%1</translation>
    </message>
    <message>
        <source>Create Radial Curves</source>
        <translation>创建径向曲线</translation>
    </message>
    <message>
        <source>the kernel gave no reason</source>
        <translation>几何内核未给出原因</translation>
    </message>
    <message>
        <source>the spacing of the curves must be positive</source>
        <translation>曲线间距必须为正</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateSectionCurveModel</name>
    <message>
        <source>Cannot compute the section curves: %1</source>
        <translation>无法计算截面曲线：%1</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>Create Section Curves</source>
        <translation>创建截面曲线</translation>
    </message>
    <message>
        <source>the distance between sections must be positive</source>
        <translation>截面间距必须为正</translation>
    </message>
    <message>
        <source>the kernel gave no reason</source>
        <translation>几何内核未给出原因</translation>
    </message>
</context>
<context>
    <name>ManageMechanismPosePane</name>
    <message>
        <source>Poses</source>
        <translation>姿态</translation>
    </message>
    <message>
        <source>Pose Name</source>
        <translation>姿态名称</translation>
    </message>
    <message>
        <source>Pose Value</source>
        <translation>姿态值</translation>
    </message>
    <message>
        <source>A pose is being added.</source>
        <translation>正在添加姿态。</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Select a pose in the list.</source>
        <translation>请在列表中选择一个姿态。</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>编辑</translation>
    </message>
    <message>
        <source>The home pose cannot be removed.</source>
        <translation>原点姿态不能删除。</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Give the pose a valid name that no other pose has.</source>
        <translation>请为姿态输入一个有效且未被其他姿态使用的名称。</translation>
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
    <name>plugin::modeling::ManageMechanismPoseModel</name>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1失败：%2</translation>
    </message>
    <message>
        <source>Reading the mechanism&apos;s poses</source>
        <translation>读取机构姿态</translation>
    </message>
    <message>
        <source>Opening the pose pane</source>
        <translation>打开姿态窗格</translation>
    </message>
    <message>
        <source>Manage Mechanism Poses - </source>
        <translation>管理机构姿态 - </translation>
    </message>
    <message>
        <source>HomePose</source>
        <translation>原点姿态</translation>
    </message>
    <message>
        <source>Changing the home pose</source>
        <translation>修改原点姿态</translation>
    </message>
    <message>
        <source>Adding the pose</source>
        <translation>添加姿态</translation>
    </message>
    <message>
        <source>Changing the pose</source>
        <translation>修改姿态</translation>
    </message>
    <message>
        <source>Removing the pose</source>
        <translation>删除姿态</translation>
    </message>
    <message>
        <source>Showing the new pose</source>
        <translation>显示新姿态</translation>
    </message>
    <message>
        <source>Showing the changed pose</source>
        <translation>显示修改后的姿态</translation>
    </message>
    <message>
        <source>Showing the removed pose</source>
        <translation>显示删除的姿态</translation>
    </message>
</context>
</TS>
