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
</TS>
