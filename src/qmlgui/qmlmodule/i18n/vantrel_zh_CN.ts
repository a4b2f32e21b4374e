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
</TS>
