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
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Plan instructions to enable simulation</source>
        <translation>规划指令以启用仿真</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Add Path to Editor</source>
        <translation>将路径添加到编辑器</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Remove Item from Editor</source>
        <translation>从编辑器中移除项目</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Move Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Move Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Move To Top</source>
        <translation>移至顶部</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Move To Bottom</source>
        <translation>移至底部</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Customize Columns</source>
        <translation>自定义列</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Current Speed Percentage</source>
        <translation>当前速度百分比</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Reset Speed to 100%</source>
        <translation>将速度重置为 100%</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Simulation Time Interval (0.01 - 1.00) sec</source>
        <translation>仿真时间间隔（0.01 - 1.00）秒</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Current Target</source>
        <translation>当前目标</translation>
    </message>
    <message>
        <location filename="../qml/PathEditorPane.qml" line="1"/>
        <source>Operations</source>
        <translation>操作</translation>
    </message>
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
<context>
    <name>plugin::process::OperationPaneModel</name>
    <message>
        <source>Common Settings</source>
        <translation>通用设置</translation>
    </message>
    <message>
        <source>Mfg</source>
        <translation>加工</translation>
    </message>
    <message>
        <source>Path Generation</source>
        <translation>路径生成</translation>
    </message>
    <message>
        <source>Entry &amp; Exit</source>
        <translation>进入与退出</translation>
    </message>
    <message>
        <source>Approach &amp; Retract</source>
        <translation>接近与退回</translation>
    </message>
    <message>
        <source>Create Edge Operation</source>
        <translation>创建边操作</translation>
    </message>
    <message>
        <source>Edit Edge Operation</source>
        <translation>编辑边操作</translation>
    </message>
    <message>
        <source>Create Curve Operation</source>
        <translation>创建曲线操作</translation>
    </message>
    <message>
        <source>Edit Curve Operation</source>
        <translation>编辑曲线操作</translation>
    </message>
    <message>
        <source>Create Single Face Isocurve Operation</source>
        <translation>创建单面等参线操作</translation>
    </message>
    <message>
        <source>Edit Single Face Isocurve Operation</source>
        <translation>编辑单面等参线操作</translation>
    </message>
    <message>
        <source>Create Multiple Faces Isocurve Operation</source>
        <translation>创建多面等参线操作</translation>
    </message>
    <message>
        <source>Edit Multiple Faces Isocurve Operation</source>
        <translation>编辑多面等参线操作</translation>
    </message>
    <message>
        <source>Create Radial Curve Operation</source>
        <translation>创建径向曲线操作</translation>
    </message>
    <message>
        <source>Edit Radial Curve Operation</source>
        <translation>编辑径向曲线操作</translation>
    </message>
    <message>
        <source>Create Sectioning Curves Operation</source>
        <translation>创建截面曲线操作</translation>
    </message>
    <message>
        <source>Edit Sectioning Curves Operation</source>
        <translation>编辑截面曲线操作</translation>
    </message>
    <message>
        <source>Create Curve Offset Operation</source>
        <translation>创建曲线偏置操作</translation>
    </message>
    <message>
        <source>Edit Curve Offset Operation</source>
        <translation>编辑曲线偏置操作</translation>
    </message>
    <message>
        <source>Create Face Contouring Operation</source>
        <translation>创建面轮廓操作</translation>
    </message>
    <message>
        <source>Edit Face Contouring Operation</source>
        <translation>编辑面轮廓操作</translation>
    </message>
    <message>
        <source>Create Contour Offset Operation</source>
        <translation>创建轮廓偏置操作</translation>
    </message>
    <message>
        <source>Edit Contour Offset Operation</source>
        <translation>编辑轮廓偏置操作</translation>
    </message>
    <message>
        <source>Create Layered Additive Manufacture Operation</source>
        <translation>创建分层增材制造操作</translation>
    </message>
    <message>
        <source>Edit Layered Additive Manufacture Operation</source>
        <translation>编辑分层增材制造操作</translation>
    </message>
    <message>
        <source>Create Additive shell Manufacture Operation</source>
        <translation>创建增材壳体制造操作</translation>
    </message>
    <message>
        <source>Edit Additive shell Manufacture Operation</source>
        <translation>编辑增材壳体制造操作</translation>
    </message>
    <message>
        <source>Create Additive Thin Wall Manufacture Operation</source>
        <translation>创建增材薄壁制造操作</translation>
    </message>
    <message>
        <source>Edit Additive Thin Wall Manufacture Operation</source>
        <translation>编辑增材薄壁制造操作</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>边</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>曲线</translation>
    </message>
    <message>
        <source>Single Face Isocurve</source>
        <translation>单面等参线</translation>
    </message>
    <message>
        <source>Multiple Faces Isocurve</source>
        <translation>多面等参线</translation>
    </message>
    <message>
        <source>Radial Curve</source>
        <translation>径向曲线</translation>
    </message>
    <message>
        <source>Sectioning Curves</source>
        <translation>截面曲线</translation>
    </message>
    <message>
        <source>Curve Offset</source>
        <translation>曲线偏置</translation>
    </message>
    <message>
        <source>Face Contouring</source>
        <translation>面轮廓</translation>
    </message>
    <message>
        <source>Contour Offset</source>
        <translation>轮廓偏置</translation>
    </message>
    <message>
        <source>Layered Additive Manufacture</source>
        <translation>分层增材制造</translation>
    </message>
    <message>
        <source>Additive Shell Manufacture</source>
        <translation>增材壳体制造</translation>
    </message>
    <message>
        <source>Additive Thin Wall Manufacture</source>
        <translation>增材薄壁制造</translation>
    </message>
    <message>
        <source>The operation pane could not be opened: %1</source>
        <translation>无法打开操作面板：%1</translation>
    </message>
    <message>
        <source>The operation could not be generated: %1</source>
        <translation>无法生成操作：%1</translation>
    </message>
    <message>
        <source>The operation needs a task.</source>
        <translation>操作需要一个任务。</translation>
    </message>
    <message numerus="yes">
        <source>No targets could be generated for %n of the paths.</source>
        <translation>
            <numerusform>有 %n 条路径无法生成目标。</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>OperationPane</name>
    <message>
        <source>Preset</source>
        <translation>预设</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Update</source>
        <translation>更新</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Do you want to update %1?</source>
        <translation>是否更新 %1？</translation>
    </message>
    <message>
        <source>Do you want to delete %1?</source>
        <translation>是否删除 %1？</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>生成</translation>
    </message>
    <message>
        <source>Add Preset</source>
        <translation>添加预设</translation>
    </message>
    <message>
        <source>Preset name</source>
        <translation>预设名称</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message numerus="yes">
        <source>%n move(s) of this operation were taught or changed by hand. Modify replaces them with newly generated moves. Modify anyway?</source>
        <translation>
            <numerusform>此操作有 %n 条运动指令经过手动示教或修改。修改会用新生成的运动指令替换它们。仍要修改吗？</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PathList</name>
    <message>
        <source>Path List</source>
        <translation>路径列表</translation>
    </message>
    <message>
        <source>Path Number</source>
        <translation>路径数量</translation>
    </message>
    <message>
        <source>Undo Path Operation</source>
        <translation>撤销路径操作</translation>
    </message>
    <message>
        <source>Redo Path Operation</source>
        <translation>重做路径操作</translation>
    </message>
    <message>
        <source>Reverse All Paths Direction</source>
        <translation>反转所有路径方向</translation>
    </message>
    <message>
        <source>Reverse Paths Order</source>
        <translation>反转路径顺序</translation>
    </message>
    <message>
        <source>Select Region in 3D and Reorder Paths</source>
        <translation>在三维中选择区域并重排路径</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>排序</translation>
    </message>
    <message>
        <source>Sort by distance</source>
        <translation>按距离排序</translation>
    </message>
    <message>
        <source>Sort by region</source>
        <translation>按区域排序</translation>
    </message>
    <message>
        <source>Move Selected Path After This One</source>
        <translation>将选中路径移到此路径之后</translation>
    </message>
    <message>
        <source>Move Up</source>
        <translation>上移</translation>
    </message>
    <message>
        <source>Move Down</source>
        <translation>下移</translation>
    </message>
    <message>
        <source>Reverse Path Direction</source>
        <translation>反转路径方向</translation>
    </message>
    <message>
        <source>Delete Path</source>
        <translation>删除路径</translation>
    </message>
</context>
<context>
    <name>plugin::process::PathListModel</name>
    <message>
        <source>Split Path</source>
        <translation>分割路径</translation>
    </message>
</context>
<context>
    <name>AddApproachRetractInst</name>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>距离</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Initial Type</source>
        <translation>初始类型</translation>
    </message>
    <message>
        <source>Initial Speed</source>
        <translation>初始速度</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Clearance</source>
        <translation>安全距离</translation>
    </message>
    <message>
        <source>Approach/Retract Height</source>
        <translation>接近/退出高度</translation>
    </message>
    <message>
        <source>Feed Height</source>
        <translation>进给高度</translation>
    </message>
    <message>
        <source>Only Apply to the Root Operation</source>
        <translation>仅应用于根操作</translation>
    </message>
</context>
<context>
    <name>AddEntryAndExitPane</name>
    <message>
        <source>Linking Method</source>
        <translation>连接方式</translation>
    </message>
    <message>
        <source>Tangent line</source>
        <translation>切线</translation>
    </message>
    <message>
        <source>Perpendicular line</source>
        <translation>垂线</translation>
    </message>
    <message>
        <source>Arc</source>
        <translation>圆弧</translation>
    </message>
    <message>
        <source>Line and Arc</source>
        <translation>直线和圆弧</translation>
    </message>
    <message>
        <source>Side</source>
        <translation>侧</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>右</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>左</translation>
    </message>
    <message>
        <source>Line Length</source>
        <translation>直线长度</translation>
    </message>
    <message>
        <source>Height Offset</source>
        <translation>高度偏移</translation>
    </message>
    <message>
        <source>Arc Radius</source>
        <translation>圆弧半径</translation>
    </message>
    <message>
        <source>Arc Angle</source>
        <translation>圆弧角度</translation>
    </message>
    <message>
        <source>Enable</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Closed Loop Overlap</source>
        <translation>闭环重叠</translation>
    </message>
    <message>
        <source>Entry</source>
        <translation>进入</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
</context>
<context>
    <name>EditOperationParentPane</name>
    <message>
        <source>Parent Operation</source>
        <translation>父操作</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>OperationCommonSettings</name>
    <message>
        <source>Operation Name</source>
        <translation>操作名称</translation>
    </message>
    <message>
        <source>Parent Operation</source>
        <translation>父操作</translation>
    </message>
    <message>
        <source>Motion Parameters</source>
        <translation>运动参数</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <source>WorkObject</source>
        <translation>工件坐标</translation>
    </message>
    <message>
        <source>Tooldata</source>
        <translation>工具数据</translation>
    </message>
</context>
<context>
    <name>plugin::process::PathTableModel</name>
    <message>
        <source>The moves could not be converted to a circular move.</source>
        <translation>无法将这些运动转换为圆弧运动。</translation>
    </message>
    <message>
        <location filename="../model/PathTableModel.cpp" line="1"/>
        <source>Operations</source>
        <translation>操作</translation>
    </message>
    <message>
        <location filename="../model/PathTableModel.cpp" line="1"/>
        <source>Motion Type</source>
        <translation>运动类型</translation>
    </message>
    <message>
        <location filename="../model/PathTableModel.cpp" line="1"/>
        <source>Zone</source>
        <translation>转弯区</translation>
    </message>
    <message>
        <location filename="../model/PathTableModel.cpp" line="1"/>
        <source>Speed</source>
        <translation>速度</translation>
    </message>
    <message>
        <location filename="../model/PathTableModel.cpp" line="1"/>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <location filename="../model/PathTableModel.cpp" line="1"/>
        <source>General</source>
        <translation>常规</translation>
    </message>
</context>
<context>
    <name>plugin::process::CustomizePEColumnsModel</name>
    <message>
        <location filename="../model/PathColumnModels.cpp" line="1"/>
        <source>Customize Columns</source>
        <translation>自定义列</translation>
    </message>
</context>
<context>
    <name>SeekBar</name>
    <message>
        <location filename="../qml/SeekBar.qml" line="1"/>
        <source>Jump Simulation to Start</source>
        <translation>跳转到仿真开始</translation>
    </message>
    <message>
        <location filename="../qml/SeekBar.qml" line="1"/>
        <source>Play Simulation Backward to Instruction Start</source>
        <translation>反向播放仿真至指令起点</translation>
    </message>
    <message>
        <location filename="../qml/SeekBar.qml" line="1"/>
        <source>Step Simulation Backward</source>
        <translation>仿真后退一步</translation>
    </message>
    <message>
        <location filename="../qml/SeekBar.qml" line="1"/>
        <source>Play Simulation Backward</source>
        <translation>反向播放仿真</translation>
    </message>
    <message>
        <location filename="../qml/SeekBar.qml" line="1"/>
        <source>Pause Simulation</source>
        <translation>暂停仿真</translation>
    </message>
    <message>
        <location filename="../qml/SeekBar.qml" line="1"/>
        <source>Play Simulation Forward</source>
        <translation>正向播放仿真</translation>
    </message>
    <message>
        <location filename="../qml/SeekBar.qml" line="1"/>
        <source>Step Simulation Forward</source>
        <translation>仿真前进一步</translation>
    </message>
    <message>
        <location filename="../qml/SeekBar.qml" line="1"/>
        <source>Play Simulation Forward to Instruction Start</source>
        <translation>正向播放仿真至指令起点</translation>
    </message>
    <message>
        <location filename="../qml/SeekBar.qml" line="1"/>
        <source>Jump Simulation to End</source>
        <translation>跳转到仿真结束</translation>
    </message>
</context>
<context>
    <name>ProgressBar</name>
    <message>
        <location filename="../qml/ProgressBar.qml" line="1"/>
        <source>Error occurred. See event log for details.</source>
        <translation>发生错误。详情请查看事件日志。</translation>
    </message>
</context>
<context>
    <name>SingleInstructionMenu</name>
    <message>
        <location filename="../qml/SingleInstructionMenu.qml" line="1"/>
        <source>Jump To Instruction</source>
        <translation>跳转到指令</translation>
    </message>
    <message>
        <location filename="../qml/SingleInstructionMenu.qml" line="1"/>
        <source>Teach Instruction</source>
        <translation>示教指令</translation>
    </message>
</context>
<context>
    <name>CustomizePEColumnsPane</name>
    <message>
        <location filename="../qml/CustomizePEColumnsPane.qml" line="1"/>
        <source>Available Columns</source>
        <translation>可用列</translation>
    </message>
    <message>
        <location filename="../qml/CustomizePEColumnsPane.qml" line="1"/>
        <source>Show Columns in Following</source>
        <translation>按以下顺序显示列</translation>
    </message>
    <message>
        <location filename="../qml/CustomizePEColumnsPane.qml" line="1"/>
        <source>clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <location filename="../qml/CustomizePEColumnsPane.qml" line="1"/>
        <source>Save columsn set</source>
        <translation>保存列集</translation>
    </message>
    <message>
        <location filename="../qml/CustomizePEColumnsPane.qml" line="1"/>
        <source>Load columsn set</source>
        <translation>加载列集</translation>
    </message>
    <message>
        <location filename="../qml/CustomizePEColumnsPane.qml" line="1"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>SaveCustomSetPane</name>
    <message>
        <location filename="../qml/SaveCustomSetPane.qml" line="1"/>
        <source>Save Column Set</source>
        <translation>保存列集</translation>
    </message>
    <message>
        <location filename="../qml/SaveCustomSetPane.qml" line="1"/>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <location filename="../qml/SaveCustomSetPane.qml" line="1"/>
        <source>Existing Column Set</source>
        <translation>已有列集</translation>
    </message>
    <message>
        <location filename="../qml/SaveCustomSetPane.qml" line="1"/>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <location filename="../qml/SaveCustomSetPane.qml" line="1"/>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>TcpTracePane</name>
    <message>
        <location filename="../qml/TcpTracePane.qml" line="1"/>
        <source>Tcp Trace</source>
        <translation>TCP 轨迹</translation>
    </message>
    <message>
        <location filename="../qml/TcpTracePane.qml" line="1"/>
        <source>Tcp Trace Enabled</source>
        <translation>启用 TCP 轨迹</translation>
    </message>
    <message>
        <location filename="../qml/TcpTracePane.qml" line="1"/>
        <source>Base Color:</source>
        <translation>基础颜色：</translation>
    </message>
    <message>
        <location filename="../qml/TcpTracePane.qml" line="1"/>
        <source>Clear Tcp Trace</source>
        <translation>清除 TCP 轨迹</translation>
    </message>
</context>
<context>
    <name>ContinuousSurfaceIsoCurveMfgPane</name>
    <message>
        <source>Direction and Order</source>
        <translation>方向和顺序</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Reverse Order</source>
        <translation>反转顺序</translation>
    </message>
    <message>
        <source>Reverse Direction</source>
        <translation>反转方向</translation>
    </message>
    <message>
        <source>Merge Connected Curves</source>
        <translation>合并相连曲线</translation>
    </message>
    <message>
        <source>Pick at least two adjoining faces.</source>
        <translation>请至少选择两个相邻的面。</translation>
    </message>
</context>
<context>
    <name>MultipleFacesSectionCurveMfgPane</name>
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
    <message>
        <source>Section Normal</source>
        <translation>截面法向</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Pick at least one face first.</source>
        <translation>请先至少选择一个面。</translation>
    </message>
</context>
<context>
    <name>plugin::process::MultipleFacesSectionCurveMfgModel</name>
    <message>
        <source>A picked face is no longer in its body.</source>
        <translation>所选的面已不在其实体中。</translation>
    </message>
    <message>
        <source>The section axis is not X, Y or Z.</source>
        <translation>截面轴不是 X、Y 或 Z。</translation>
    </message>
    <message>
        <source>The stepover must be a number greater than 0.</source>
        <translation>步距必须是大于 0 的数。</translation>
    </message>
    <message>
        <source>The step range must be given in numbers.</source>
        <translation>步进范围必须是数字。</translation>
    </message>
    <message>
        <source>A section plane could not be cut through the faces.</source>
        <translation>截面无法切过所选的面。</translation>
    </message>
    <message>
        <source>The section edges of one plane cannot be joined into one wire.</source>
        <translation>同一平面的截面边无法连接成一条线框。</translation>
    </message>
    <message>
        <source>A trimmed section curve does not form a wire.</source>
        <translation>修剪后的截面线不构成线框。</translation>
    </message>
    <message>
        <source>The section curves could not be made: %1</source>
        <translation>无法生成截面线：%1</translation>
    </message>
    <message>
        <source>The section curves could not be made.</source>
        <translation>无法生成截面线。</translation>
    </message>
    <message>
        <source>The faces give no normal along a section curve.</source>
        <translation>沿截面线无法从所选的面得到法向。</translation>
    </message>
</context>
<context>
    <name>PathEditMenu</name>
    <message>
        <source>Tilt</source>
        <translation>倾斜</translation>
    </message>
    <message>
        <source>Selected Vector</source>
        <translation>所选矢量</translation>
    </message>
    <message>
        <source>Whole Path</source>
        <translation>整条路径</translation>
    </message>
    <message>
        <source>Reset Tilts</source>
        <translation>重置倾斜</translation>
    </message>
    <message>
        <source>Vector</source>
        <translation>矢量</translation>
    </message>
    <message>
        <source>Interpolate Vector</source>
        <translation>插值矢量</translation>
    </message>
    <message>
        <source>Remove Vector</source>
        <translation>删除矢量</translation>
    </message>
    <message>
        <source>Add Vector</source>
        <translation>添加矢量</translation>
    </message>
    <message>
        <source>Split Path</source>
        <translation>拆分路径</translation>
    </message>
</context>
<context>
    <name>MultiInstructionMenu</name>
    <message>
        <source>Convert to Move Circular</source>
        <translation>转换为圆弧运动</translation>
    </message>
</context>
<context>
    <name>plugin::process::ConvertToMoveCCommand</name>
    <message>
        <source>Select exactly two move instructions to convert them to a circular move.</source>
        <translation>请恰好选择两条运动指令以转换为圆弧运动。</translation>
    </message>
    <message>
        <source>Only a linear or joint move followed by a move to a robot target can be converted to a circular move.</source>
        <translation>只有线性或关节运动及其后的目标点运动才能转换为圆弧运动。</translation>
    </message>
    <message>
        <source>Both moves need a work object to be converted to a circular move.</source>
        <translation>两条运动都需要工件坐标才能转换为圆弧运动。</translation>
    </message>
    <message>
        <source>The two moves must belong to the same path.</source>
        <translation>两条运动必须属于同一路径。</translation>
    </message>
    <message>
        <source>The two moves must follow each other in their path.</source>
        <translation>两条运动必须在路径中相邻。</translation>
    </message>
</context>
<context>
    <name>AdditiveShellMfg</name>
    <message>
        <source>Build Geometry</source>
        <translation>构建几何体</translation>
    </message>
    <message>
        <source>Pick a body in the tree</source>
        <translation>在树中选取一个实体</translation>
    </message>
</context>
<context>
    <name>AdditiveThinWallMfg</name>
    <message>
        <source>Bottom Guide Surfaces</source>
        <translation>底部导向面</translation>
    </message>
    <message>
        <source>Side Guide Surfaces</source>
        <translation>侧面导向面</translation>
    </message>
    <message>
        <source>Layer Thickness</source>
        <translation>层厚</translation>
    </message>
    <message>
        <source>Layer Direction</source>
        <translation>层方向</translation>
    </message>
    <message>
        <source>Same Direction</source>
        <translation>相同方向</translation>
    </message>
    <message>
        <source>Alternating Direction</source>
        <translation>交替方向</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Pick one bottom face, two side faces of the same body and a layer thickness above 0.</source>
        <translation>请选取同一实体的一个底面和两个侧面，并设置大于 0 的层厚。</translation>
    </message>
</context>
<context>
    <name>ContourOffsetMfgPane</name>
    <message>
        <source>Select Drive Curves</source>
        <translation>选择驱动曲线</translation>
    </message>
    <message>
        <source>Stepover</source>
        <translation>步距</translation>
    </message>
    <message>
        <source>Number of Offsets</source>
        <translation>偏置数量</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Pick at least one face and set a stepover above 0.</source>
        <translation>请至少选取一个面，并设置大于 0 的步距。</translation>
    </message>
</context>
<context>
    <name>CreateCompoundOperation</name>
    <message>
        <source>Operation Name</source>
        <translation>操作名称</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreateCurveOffsetMfg</name>
    <message>
        <source>Base Curve</source>
        <translation>基础曲线</translation>
    </message>
    <message>
        <source>Only a curve between two points can be stored with the operation.</source>
        <translation>只有两点之间的曲线可以随操作保存。</translation>
    </message>
    <message>
        <source>Curve on Surface</source>
        <translation>曲面上的曲线</translation>
    </message>
    <message>
        <source>Edge</source>
        <translation>边</translation>
    </message>
    <message>
        <source>Face</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Pick a face</source>
        <translation>选取一个面</translation>
    </message>
    <message>
        <source>Start Point</source>
        <translation>起点</translation>
    </message>
    <message>
        <source>Pick the start point</source>
        <translation>选取起点</translation>
    </message>
    <message>
        <source>End Point</source>
        <translation>终点</translation>
    </message>
    <message>
        <source>Pick the end point</source>
        <translation>选取终点</translation>
    </message>
    <message>
        <source>Pick an edge of a face</source>
        <translation>选取面上的一条边</translation>
    </message>
    <message>
        <source>Extend to Boundary</source>
        <translation>延伸到边界</translation>
    </message>
    <message>
        <source>Offsets</source>
        <translation>偏置</translation>
    </message>
    <message>
        <source>Spacing (mm)</source>
        <translation>间距 (mm)</translation>
    </message>
    <message>
        <source>Positive Curves</source>
        <translation>正向曲线</translation>
    </message>
    <message>
        <source>Negative Curves</source>
        <translation>负向曲线</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Pick an edge of a face first.</source>
        <translation>请先选取面上的一条边。</translation>
    </message>
    <message>
        <source>Pick a face and the start and end points on it first.</source>
        <translation>请先选取一个面及其上的起点和终点。</translation>
    </message>
</context>
<context>
    <name>CreateRadialCoverageMfgPane</name>
    <message>
        <source>Base Face</source>
        <translation>基础面</translation>
    </message>
    <message>
        <source>Guideline</source>
        <translation>导向线</translation>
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
        <source>Side Faces</source>
        <translation>侧面</translation>
    </message>
    <message>
        <source>Reverse Direction</source>
        <translation>反转方向</translation>
    </message>
    <message>
        <source>Reverse Order</source>
        <translation>反转顺序</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Pick a base face and at least one side face first.</source>
        <translation>请先选取一个基础面和至少一个侧面。</translation>
    </message>
    <message>
        <source>Pick a base face first.</source>
        <translation>请先选取一个基础面。</translation>
    </message>
    <message>
        <source>%1 radial curves</source>
        <translation>%1 条径向曲线</translation>
    </message>
</context>
<context>
    <name>EdgeMfgPathPane</name>
    <message>
        <source>Generate Feature Operation</source>
        <translation>生成特征操作</translation>
    </message>
    <message>
        <source>Auto Merge</source>
        <translation>自动合并</translation>
    </message>
    <message>
        <source>Auto Select Tangent Edges</source>
        <translation>自动选择相切边</translation>
    </message>
</context>
<context>
    <name>FaceContouringMfg</name>
    <message>
        <source>Add Face Contours</source>
        <translation>添加面轮廓</translation>
    </message>
    <message>
        <source>Reverse Direction</source>
        <translation>反转方向</translation>
    </message>
    <message>
        <source>Minimum Area</source>
        <translation>最小面积</translation>
    </message>
    <message>
        <source>Smallest Levels Left Out</source>
        <translation>忽略的最小层级</translation>
    </message>
    <message>
        <source>Largest Levels Left Out</source>
        <translation>忽略的最大层级</translation>
    </message>
    <message>
        <source>%1 of %2 area levels, %3 wires</source>
        <translation>%2 个面积层级中的 %1 个，%3 条线框</translation>
    </message>
    <message>
        <source>Generate Feature Operation</source>
        <translation>生成特征操作</translation>
    </message>
</context>
<context>
    <name>FeatureOperationPane</name>
    <message>
        <source>Center</source>
        <translation>中心</translation>
    </message>
    <message>
        <source>Counter-clockwise</source>
        <translation>逆时针</translation>
    </message>
    <message>
        <source>Diameter</source>
        <translation>直径</translation>
    </message>
    <message>
        <source>Line length</source>
        <translation>线长</translation>
    </message>
    <message>
        <source>Long edge</source>
        <translation>长边</translation>
    </message>
    <message>
        <source>Short edge</source>
        <translation>短边</translation>
    </message>
    <message>
        <source>Corner radius</source>
        <translation>圆角半径</translation>
    </message>
    <message>
        <source>Side length</source>
        <translation>边长</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
</context>
<context>
    <name>GenericOperation</name>
    <message>
        <source>Create in Task</source>
        <translation>在任务中创建</translation>
    </message>
    <message>
        <source>Parent Operation</source>
        <translation>父操作</translation>
    </message>
    <message>
        <source>Operation Name</source>
        <translation>操作名称</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>GuideSurfaceMfgPane</name>
    <message>
        <source>Guide Surface Curves</source>
        <translation>导向面曲线</translation>
    </message>
    <message>
        <source>Guide Plane Normal</source>
        <translation>导向平面法向</translation>
    </message>
    <message>
        <source>Drive Curve Direction and Order</source>
        <translation>驱动曲线方向与顺序</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Pick at least one face first.</source>
        <translation>请先至少选取一个面。</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Guide surface curves cannot be stored as an operation yet.</source>
        <translation>导向面曲线暂时还不能保存为操作。</translation>
    </message>
</context>
<context>
    <name>InterpolateExternalAxis</name>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Pick a range of at least three targets</source>
        <translation>请选取至少包含三个目标的范围</translation>
    </message>
</context>
<context>
    <name>InterpolateTargetOrientation</name>
    <message>
        <source>Fixed Axis</source>
        <translation>固定轴</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Pick a range of at least three targets</source>
        <translation>请选取至少包含三个目标的范围</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>LayeredAdditiveManufacture</name>
    <message>
        <source>Build Geometry</source>
        <translation>构建几何体</translation>
    </message>
    <message>
        <source>Pick a body in the tree</source>
        <translation>在树中选取一个实体</translation>
    </message>
    <message>
        <source>Guide Surfaces</source>
        <translation>导向面</translation>
    </message>
    <message>
        <source>Body Containment Offset</source>
        <translation>实体包容偏置</translation>
    </message>
    <message>
        <source>Layer Thickness</source>
        <translation>层厚</translation>
    </message>
    <message>
        <source>Wall Width</source>
        <translation>壁宽</translation>
    </message>
    <message>
        <source>Path Stepover</source>
        <translation>路径步距</translation>
    </message>
    <message>
        <source>Infill Pattern</source>
        <translation>填充图案</translation>
    </message>
    <message>
        <source>U Iso Curve</source>
        <translation>U 向等参曲线</translation>
    </message>
    <message>
        <source>V Iso Curve</source>
        <translation>V 向等参曲线</translation>
    </message>
    <message>
        <source>Alternating</source>
        <translation>交替</translation>
    </message>
    <message>
        <source>Follow Periphery</source>
        <translation>沿周边</translation>
    </message>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Chain Segments</source>
        <translation>连接线段</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Pick the build body in the object tree first.</source>
        <translation>请先在对象树中选取构建实体。</translation>
    </message>
    <message>
        <source>Preview Offset Mesh</source>
        <translation>预览偏置网格</translation>
    </message>
</context>
<context>
    <name>OperationPropertyPane</name>
    <message>
        <source>Operation Name</source>
        <translation>操作名称</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>类型</translation>
    </message>
</context>
<context>
    <name>plugin::process::AdditiveShellMfgModel</name>
    <message>
        <source>Additive shell operations make no paths yet, so nothing was generated.</source>
        <translation>增材壳体操作尚不生成路径，因此未生成任何内容。</translation>
    </message>
</context>
<context>
    <name>plugin::process::AdditiveThinWallMfgModel</name>
    <message>
        <source>Mid-surface preview failed: %1</source>
        <translation>中面预览失败：%1</translation>
    </message>
    <message>
        <source>The thin wall gives no paths on these faces.</source>
        <translation>薄壁在这些面上不生成路径。</translation>
    </message>
    <message>
        <source>The thin wall could not be generated: %1</source>
        <translation>无法生成薄壁：%1</translation>
    </message>
</context>
<context>
    <name>plugin::process::CreateCompoundOperationModel</name>
    <message>
        <source>Create a Compound Operation</source>
        <translation>创建复合操作</translation>
    </message>
    <message>
        <source>The compound operation could not be created: %1</source>
        <translation>无法创建复合操作：%1</translation>
    </message>
</context>
<context>
    <name>plugin::process::CreateCurveOffsetMfgModel</name>
    <message>
        <source>The curve offsets could not be previewed: %1</source>
        <translation>无法预览曲线偏置：%1</translation>
    </message>
</context>
<context>
    <name>plugin::process::EdgeMfgPathModel</name>
    <message>
        <source>None</source>
        <translation>无</translation>
    </message>
    <message>
        <source>Join And Merge Vector</source>
        <translation>连接并合并矢量</translation>
    </message>
    <message>
        <source>Join Only</source>
        <translation>仅连接</translation>
    </message>
    <message>
        <source>Join When Vector Same</source>
        <translation>矢量相同时连接</translation>
    </message>
    <message>
        <source>Merge Add Paths</source>
        <translation>合并添加路径</translation>
    </message>
    <message>
        <source>Join Add Paths</source>
        <translation>连接添加路径</translation>
    </message>
    <message>
        <source>Join Add Paths With Same Direction</source>
        <translation>连接方向相同的添加路径</translation>
    </message>
</context>
<context>
    <name>plugin::process::EditOperationParentModel</name>
    <message>
        <source>no parent</source>
        <translation>无父对象</translation>
    </message>
    <message>
        <source>Edit Operation Parent</source>
        <translation>编辑操作的父对象</translation>
    </message>
</context>
<context>
    <name>plugin::process::FeatureOperationModel</name>
    <message>
        <source>Edit Feature - </source>
        <translation>编辑特征 - </translation>
    </message>
    <message>
        <source>The feature could not be modified: %1</source>
        <translation>无法修改特征：%1</translation>
    </message>
</context>
<context>
    <name>plugin::process::GenericOperationModel</name>
    <message>
        <source>Create a Generic Operation</source>
        <translation>创建通用操作</translation>
    </message>
    <message>
        <source>The generic operation could not be created: %1</source>
        <translation>无法创建通用操作：%1</translation>
    </message>
</context>
<context>
    <name>plugin::process::GuideSurfaceMfgModel</name>
    <message>
        <source>The guide surface curves could not be made: %1</source>
        <translation>无法生成导向面曲线：%1</translation>
    </message>
    <message>
        <source>The guide surface curves could not be trimmed: %1</source>
        <translation>无法修剪导向面曲线：%1</translation>
    </message>
    <message>
        <source>The guide surface curves could not be projected: %1</source>
        <translation>无法投影导向面曲线：%1</translation>
    </message>
</context>
<context>
    <name>plugin::process::InterpolateExternalAxisModel</name>
    <message>
        <source>Interpolate External Axis</source>
        <translation>插补外部轴</translation>
    </message>
    <message>
        <source>The external axes could not be interpolated: %1</source>
        <translation>无法插补外部轴：%1</translation>
    </message>
</context>
<context>
    <name>plugin::process::InterpolateTargetOrientationModel</name>
    <message>
        <source>Interpolate Target Orientation</source>
        <translation>插补目标方向</translation>
    </message>
    <message>
        <source>The target orientations could not be interpolated: %1</source>
        <translation>无法插补目标方向：%1</translation>
    </message>
    <message>
        <source>The interpolated targets could not be previewed: %1</source>
        <translation>无法预览插补后的目标：%1</translation>
    </message>
</context>
<context>
    <name>plugin::process::LayeredAdditiveMfgModel</name>
    <message>
        <source>Wall Width must be greater than 0 and Body Containment Offset must be at least 0.1 greater than Wall Width.</source>
        <translation>壁宽必须大于 0，且实体包容偏置必须比壁宽至少大 0.1。</translation>
    </message>
    <message>
        <source>The layered additive preview failed: %1</source>
        <translation>分层增材预览失败：%1</translation>
    </message>
    <message>
        <source>The layered additive paths could not be generated: %1</source>
        <translation>无法生成分层增材路径：%1</translation>
    </message>
</context>
<context>
    <name>plugin::process::OperationPanePresetModel</name>
    <message>
        <source>The operation presets could not be saved: the folder of %1 cannot be made.</source>
        <translation>无法保存操作预设：无法创建 %1 所在的文件夹。</translation>
    </message>
    <message>
        <source>The operation presets could not be saved to %1: %2</source>
        <translation>无法将操作预设保存到 %1：%2</translation>
    </message>
</context>
<context>
    <name>plugin::process::OperationPropertyModel</name>
    <message>
        <source>Operation Property</source>
        <translation>操作属性</translation>
    </message>
</context>
<context>
    <name>plugin::process::ProcessToolActions</name>
    <message>
        <source>Generic Operation</source>
        <translation>通用操作</translation>
    </message>
    <message>
        <source>Compound Operation</source>
        <translation>复合操作</translation>
    </message>
    <message>
        <source>Interpolate Target Orientation</source>
        <translation>插补目标方向</translation>
    </message>
    <message>
        <source>Interpolate External Axis</source>
        <translation>插补外部轴</translation>
    </message>
</context>
</TS>
