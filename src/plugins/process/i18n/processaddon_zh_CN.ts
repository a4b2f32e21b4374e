<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plugin::process::ProcessAddon</name>
    <message>
        <location filename="../ProcessAddon.cpp" line="66"/>
        <source>Process</source>
        <translation>工艺</translation>
    </message>
    <message>
        <location filename="../ProcessAddon.cpp" line="70"/>
        <source>Path Editor</source>
        <translation>路径编辑器</translation>
    </message>
    <message>
        <location filename="../ProcessAddon.cpp" line="155"/>
        <source>Optimization</source>
        <translation>优化</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <location filename="../ProcessAddon.cpp" line="158"/>
        <source>Optimization</source>
        <translation>优化</translation>
    </message>
</context>
<context>
    <name>PathEditorPane</name>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="14"/>
        <source>Choose operations in the TaskData tree to list their instructions here.</source>
        <translation>在任务数据树中选择操作，以在此列出其指令。</translation>
    </message>
</context>
<context>
    <name>plugin::process::CreateArcSeamMfgModel</name>
    <message>
        <source>Create Arc Seam Mfgs and Operations</source>
        <translation>创建弧焊缝加工形状和操作</translation>
    </message>
</context>
<context>
    <name>SingleSurfaceIsoCurveMfgPane</name>
    <message>
        <source>Select Face</source>
        <translation>选择面</translation>
    </message>
    <message>
        <source>%1 curves</source>
        <translation>%1 条曲线</translation>
    </message>
</context>
<context>
    <name>CreateCurveMfgPane</name>
    <message>
        <source>XY Plane</source>
        <translation>XY 平面</translation>
    </message>
    <message>
        <source>YZ Plane</source>
        <translation>YZ 平面</translation>
    </message>
    <message>
        <source>ZX Plane</source>
        <translation>ZX 平面</translation>
    </message>
    <message>
        <source>Select Plane</source>
        <translation>选择平面</translation>
    </message>
    <message>
        <source>Reference Plane</source>
        <translation>参考平面</translation>
    </message>
</context>
<context>
    <name>CreateArcSeamMfgPane</name>
    <message>
        <source>Base Set</source>
        <translation>基准面组</translation>
    </message>
    <message>
        <source>Side Set</source>
        <translation>侧面组</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>PathGenerationPane</name>
    <message>
        <source>Target Orientation</source>
        <translation>目标点姿态</translation>
    </message>
    <message>
        <source>Method</source>
        <translation>方法</translation>
    </message>
    <message>
        <source>Profile Tracking</source>
        <translation>轮廓跟踪</translation>
    </message>
    <message>
        <source>Spherical Interpolation</source>
        <translation>球面插值</translation>
    </message>
    <message>
        <source>Work Angle (deg)</source>
        <translation>工作角 (度)</translation>
    </message>
    <message>
        <source>Travel Angle (deg)</source>
        <translation>行进角 (度)</translation>
    </message>
    <message>
        <source>Spin Angle (deg)</source>
        <translation>旋转角 (度)</translation>
    </message>
    <message>
        <source>Linear Interpolation</source>
        <translation>线性插值</translation>
    </message>
    <message>
        <source>End Work Angle (deg)</source>
        <translation>终点工作角 (度)</translation>
    </message>
    <message>
        <source>End Travel Angle (deg)</source>
        <translation>终点行进角 (度)</translation>
    </message>
    <message>
        <source>End Spin Angle (deg)</source>
        <translation>终点旋转角 (度)</translation>
    </message>
    <message>
        <source>Z Axis Rotation</source>
        <translation>绕 Z 轴旋转</translation>
    </message>
    <message>
        <source>Target Axes</source>
        <translation>目标点坐标轴</translation>
    </message>
    <message>
        <source>Movement Axis</source>
        <translation>运动方向轴</translation>
    </message>
    <message>
        <source>Normal Axis</source>
        <translation>法向轴</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>方向模式</translation>
    </message>
    <message>
        <source>Aligned</source>
        <translation>对齐</translation>
    </message>
    <message>
        <source>Alternating</source>
        <translation>交替</translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation>偏移</translation>
    </message>
    <message>
        <source>Normal Offset (mm)</source>
        <translation>法向偏移 (mm)</translation>
    </message>
    <message>
        <source>Side Offset (mm)</source>
        <translation>侧向偏移 (mm)</translation>
    </message>
    <message>
        <source>Path Fitting</source>
        <translation>路径拟合</translation>
    </message>
    <message>
        <source>Approximation</source>
        <translation>近似方式</translation>
    </message>
    <message>
        <source>Linear</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Circular</source>
        <translation>圆弧</translation>
    </message>
    <message>
        <source>Constant</source>
        <translation>等距</translation>
    </message>
    <message>
        <source>Min Distance (mm)</source>
        <translation>最小距离 (mm)</translation>
    </message>
    <message>
        <source>Max Distance (mm)</source>
        <translation>最大距离 (mm)</translation>
    </message>
    <message>
        <source>Max Angle (deg)</source>
        <translation>最大角度 (度)</translation>
    </message>
    <message>
        <source>Max Radius (mm)</source>
        <translation>最大半径 (mm)</translation>
    </message>
    <message>
        <source>Tolerance (mm)</source>
        <translation>公差 (mm)</translation>
    </message>
    <message>
        <source>Spacing (mm)</source>
        <translation>间距 (mm)</translation>
    </message>
    <message>
        <source>Paths</source>
        <translation>路径</translation>
    </message>
    <message>
        <source>Merge Paths</source>
        <translation>合并路径</translation>
    </message>
    <message>
        <source>Create Multiple Independent Process Operations</source>
        <translation>创建多个独立的工艺操作</translation>
    </message>
</context>
</TS>
