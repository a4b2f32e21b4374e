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
    <name>CreateAssemblyPane</name>
    <message>
        <source>Assembly Name</source>
        <translation>装配体名称</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreateCrankPane</name>
    <message>
        <source>Fixed Link</source>
        <translation>固定连杆</translation>
    </message>
    <message>
        <source>Input Link</source>
        <translation>输入连杆</translation>
    </message>
    <message>
        <source>Coupler Link</source>
        <translation>连接连杆</translation>
    </message>
    <message>
        <source>Output Link</source>
        <translation>输出连杆</translation>
    </message>
    <message>
        <source>Select Link</source>
        <translation>选择连杆</translation>
    </message>
    <message>
        <source>Input Joint</source>
        <translation>输入关节</translation>
    </message>
    <message>
        <source>Input-Coupler Joint</source>
        <translation>输入-连接关节</translation>
    </message>
    <message>
        <source>Coupler-Output Joint</source>
        <translation>连接-输出关节</translation>
    </message>
    <message>
        <source>Output Joint</source>
        <translation>输出关节</translation>
    </message>
    <message>
        <source>Select Joint</source>
        <translation>选择关节</translation>
    </message>
    <message>
        <source>Fixed link is not set up</source>
        <translation>固定连杆尚未设置</translation>
    </message>
    <message>
        <source>Input link is not set up</source>
        <translation>输入连杆尚未设置</translation>
    </message>
    <message>
        <source>Coupler link is not set up</source>
        <translation>连接连杆尚未设置</translation>
    </message>
    <message>
        <source>Output link is not set up</source>
        <translation>输出连杆尚未设置</translation>
    </message>
    <message>
        <source>Input joint is not set up</source>
        <translation>输入关节尚未设置</translation>
    </message>
    <message>
        <source>Input-coupler joint is not set up</source>
        <translation>输入-连接关节尚未设置</translation>
    </message>
    <message>
        <source>Coupler-output joint is not set up</source>
        <translation>连接-输出关节尚未设置</translation>
    </message>
    <message>
        <source>Output joint is not set up</source>
        <translation>输出关节尚未设置</translation>
    </message>
    <message>
        <source>Create Crank</source>
        <translation>创建曲柄</translation>
    </message>
    <message>
        <source>Crank Type</source>
        <translation>曲柄类型</translation>
    </message>
    <message>
        <source>Existing Link </source>
        <translation>现有连杆 </translation>
    </message>
    <message>
        <source>Select Component</source>
        <translation>选择组件</translation>
    </message>
    <message>
        <source>Existing Joint</source>
        <translation>现有关节</translation>
    </message>
    <message>
        <source>Set Joint Axis</source>
        <translation>设置关节轴</translation>
    </message>
    <message>
        <source>Point (mm)</source>
        <translation>点 (mm)</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>The links are being set up.</source>
        <translation>正在设置连杆。</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>上一步</translation>
    </message>
    <message>
        <source>The links are set up: the joints are being set up now.</source>
        <translation>连杆已设置完毕：现在设置关节。</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>下一步</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CreateDependencyPane</name>
    <message>
        <source>This Joint is already taken by another Dependency</source>
        <translation>该关节已被另一个关联关系占用</translation>
    </message>
    <message>
        <source>The Joint and Lead Joint cannot be the same</source>
        <translation>关节与主导关节不能相同</translation>
    </message>
    <message>
        <source>Create Dependency</source>
        <translation>创建关联关系</translation>
    </message>
    <message>
        <source>Modify Dependency</source>
        <translation>修改关联关系</translation>
    </message>
    <message>
        <source>Joint</source>
        <translation>关节</translation>
    </message>
    <message>
        <source>Select Joint</source>
        <translation>选择关节</translation>
    </message>
    <message>
        <source>Lead Joint</source>
        <translation>主导关节</translation>
    </message>
    <message>
        <source>Dependency</source>
        <translation>关联关系</translation>
    </message>
    <message>
        <source>Use Factor</source>
        <translation>使用系数</translation>
    </message>
    <message>
        <source>Use Formula</source>
        <translation>使用公式</translation>
    </message>
    <message>
        <source>Factor</source>
        <translation>系数</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>复制</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>粘贴</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>全选</translation>
    </message>
    <message>
        <source>Choose the joint that follows.</source>
        <translation>请选择跟随的关节。</translation>
    </message>
    <message>
        <source>Choose a lead joint and a factor other than 0.</source>
        <translation>请选择主导关节，并给出非 0 的系数。</translation>
    </message>
    <message>
        <source>Write the formula over the lead joints&apos; names.</source>
        <translation>请用主导关节的名称写出公式。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CreateDiskPane</name>
    <message>
        <source>Part Name</source>
        <translation>部件名称</translation>
    </message>
    <message>
        <source>Center Point X, Y, Z(mm)</source>
        <translation>中心点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Radius (mm)</source>
        <translation>半径 (mm)</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreateJointPane</name>
    <message>
        <source>Create Joint</source>
        <translation>创建关节</translation>
    </message>
    <message>
        <source>Modify Joint - </source>
        <translation>修改关节 - </translation>
    </message>
    <message>
        <source>The parent and child link cannot be the same</source>
        <translation>父连杆与子连杆不能相同</translation>
    </message>
    <message>
        <source>The child link is already used by joint </source>
        <translation>该子连杆已被以下关节使用：</translation>
    </message>
    <message>
        <source>Base link cannot be selected as child link</source>
        <translation>基座连杆不能选作子连杆</translation>
    </message>
    <message>
        <source>Active joint %1 already exists!</source>
        <translation>主动关节 %1 已存在！</translation>
    </message>
    <message>
        <source>Active joint</source>
        <translation>主动关节</translation>
    </message>
    <message>
        <source>The limit should be within %1 to %2</source>
        <translation>限位应在 %1 到 %2 之间</translation>
    </message>
    <message>
        <source>The minimum limit cannot be greater than the maximum limit</source>
        <translation>最小限位不能大于最大限位</translation>
    </message>
    <message>
        <source>The limit</source>
        <translation>限位</translation>
    </message>
    <message>
        <source>The minimum</source>
        <translation>最小限位</translation>
    </message>
    <message>
        <source>Joint Name</source>
        <translation>关节名称</translation>
    </message>
    <message>
        <source>The joints of a robot are revolute.</source>
        <translation>机器人的关节均为旋转关节。</translation>
    </message>
    <message>
        <source>Revolute</source>
        <translation>旋转</translation>
    </message>
    <message>
        <source>Prismatic</source>
        <translation>移动</translation>
    </message>
    <message>
        <source>Parent Link</source>
        <translation>父连杆</translation>
    </message>
    <message>
        <source>The first joint starts at the base link.</source>
        <translation>第一个关节从基座连杆开始。</translation>
    </message>
    <message>
        <source>Child Link</source>
        <translation>子连杆</translation>
    </message>
    <message>
        <source>Two Points</source>
        <translation>两点</translation>
    </message>
    <message>
        <source>Point and Direction</source>
        <translation>点和方向</translation>
    </message>
    <message>
        <source>First Position (mm)</source>
        <translation>第一个位置 (mm)</translation>
    </message>
    <message>
        <source>Second Position (mm)</source>
        <translation>第二个位置 (mm)</translation>
    </message>
    <message>
        <source>Position (mm)</source>
        <translation>位置 (mm)</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Reverse Axis Direction</source>
        <translation>反转轴方向</translation>
    </message>
    <message>
        <source>Min Limit (deg)</source>
        <translation>最小限位 (deg)</translation>
    </message>
    <message>
        <source>Min Limit (mm)</source>
        <translation>最小限位 (mm)</translation>
    </message>
    <message>
        <source>Max Limit (deg)</source>
        <translation>最大限位 (deg)</translation>
    </message>
    <message>
        <source>Max Limit (mm)</source>
        <translation>最大限位 (mm)</translation>
    </message>
    <message>
        <source>Set as Active Joint</source>
        <translation>设为主动关节</translation>
    </message>
    <message>
        <source>Set as Old J3</source>
        <translation>设为旧 J3</translation>
    </message>
    <message>
        <source>The old J3 already exists.</source>
        <translation>旧 J3 已存在。</translation>
    </message>
    <message>
        <source>Create Reversed Joint</source>
        <translation>创建反向关节</translation>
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
        <source>Nominal Zero</source>
        <translation>名义零位</translation>
    </message>
    <message>
        <source>Jog Axis</source>
        <translation>点动轴</translation>
    </message>
    <message>
        <source>Choose a child link and an axis direction first.</source>
        <translation>请先选择子连杆和轴方向。</translation>
    </message>
    <message>
        <source>Choose a parent and a child link that make a joint.</source>
        <translation>请选择能组成关节的父连杆和子连杆。</translation>
    </message>
    <message>
        <source>The axis direction is zero.</source>
        <translation>轴方向为零。</translation>
    </message>
    <message>
        <source>The name is empty, not valid or taken.</source>
        <translation>名称为空、无效或已被占用。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>CreateLinkPane</name>
    <message>
        <source>Create Link</source>
        <translation>创建连杆</translation>
    </message>
    <message>
        <source>Modify Link - </source>
        <translation>修改连杆 - </translation>
    </message>
    <message>
        <source>Link Name</source>
        <translation>连杆名称</translation>
    </message>
    <message>
        <source>The mechanism has a base link already.</source>
        <translation>该机构已有基座连杆。</translation>
    </message>
    <message>
        <source>Set as BaseLink</source>
        <translation>设为基座连杆</translation>
    </message>
    <message>
        <source>Pick at least one part or assembly for the link.</source>
        <translation>请为连杆选取至少一个部件或装配体。</translation>
    </message>
    <message>
        <source>The name is empty, not valid or taken.</source>
        <translation>名称为空、无效或已被占用。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
</context>
<context>
    <name>CreateMechanismFramePane</name>
    <message>
        <source>Wrist Frame</source>
        <translation>腕部坐标系</translation>
    </message>
    <message>
        <source>Device Frame</source>
        <translation>设备坐标系</translation>
    </message>
    <message>
        <source>Create Wrist Frame</source>
        <translation>创建腕部坐标系</translation>
    </message>
    <message>
        <source>Create Device Frame</source>
        <translation>创建设备坐标系</translation>
    </message>
    <message>
        <source>Modify Wrist Frame - </source>
        <translation>修改腕部坐标系 - </translation>
    </message>
    <message>
        <source>Modify Device Frame - </source>
        <translation>修改设备坐标系 - </translation>
    </message>
    <message>
        <source>Wrist Frame Name</source>
        <translation>腕部坐标系名称</translation>
    </message>
    <message>
        <source>Device Frame Name</source>
        <translation>设备坐标系名称</translation>
    </message>
    <message>
        <source>Set as Mounting Frame</source>
        <translation>设为安装坐标系</translation>
    </message>
    <message>
        <source>Belongs to Link</source>
        <translation>所属连杆</translation>
    </message>
    <message>
        <source>The name is empty, not valid or taken.</source>
        <translation>名称为空、无效或已被占用。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CreateMechanismPane</name>
    <message>
        <source>There has to be at least two links available to
create a joint</source>
        <translation>至少需要两个连杆
才能创建关节</translation>
    </message>
    <message>
        <source>There must be a BaseLink defined in order to
create the first Joint</source>
        <translation>必须先定义基座连杆
才能创建第一个关节</translation>
    </message>
    <message>
        <source>There has to be at least one joint available
to create a Frame</source>
        <translation>至少需要一个关节
才能创建坐标系</translation>
    </message>
    <message>
        <source>There has to be at least one joint available to
create a Tooldata</source>
        <translation>至少需要一个关节
才能创建工具数据</translation>
    </message>
    <message>
        <source>There has to be at least two joints available to
create a Dependency</source>
        <translation>至少需要两个关节
才能创建关联关系</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Mechanism Type</source>
        <translation>机构类型</translation>
    </message>
    <message>
        <source>Robot</source>
        <translation>机器人</translation>
    </message>
    <message>
        <source>Tool</source>
        <translation>工具</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>设备</translation>
    </message>
    <message>
        <source>Create Link</source>
        <translation>创建连杆</translation>
    </message>
    <message>
        <source>Create Joint</source>
        <translation>创建关节</translation>
    </message>
    <message>
        <source>A robot has one wrist frame.</source>
        <translation>机器人只有一个腕部坐标系。</translation>
    </message>
    <message>
        <source>Create Wrist Frame</source>
        <translation>创建腕部坐标系</translation>
    </message>
    <message>
        <source>Create Tooldata</source>
        <translation>创建工具数据</translation>
    </message>
    <message>
        <source>Create Device Frame</source>
        <translation>创建设备坐标系</translation>
    </message>
    <message>
        <source>Create Dependency</source>
        <translation>创建关联关系</translation>
    </message>
    <message>
        <source>Create Crank</source>
        <translation>创建曲柄</translation>
    </message>
    <message>
        <source>Base Frame</source>
        <translation>基座坐标系</translation>
    </message>
    <message>
        <source>Kinematic Configuration</source>
        <translation>运动学构型</translation>
    </message>
    <message>
        <source>The name is taken.</source>
        <translation>名称已被占用。</translation>
    </message>
    <message>
        <source>Define two links or more, the joints and the wrist frame.</source>
        <translation>请定义至少两个连杆、各关节以及腕部坐标系。</translation>
    </message>
    <message>
        <source>Define two links or more, the joints and a tool data.</source>
        <translation>请定义至少两个连杆、各关节以及一个工具数据。</translation>
    </message>
    <message>
        <source>Define two links or more and the joints.</source>
        <translation>请定义至少两个连杆以及各关节。</translation>
    </message>
    <message>
        <source>Compile Mechanism</source>
        <translation>编译机构</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>If you continue to close the pane, the old mechanism
will be lost</source>
        <translation>如果继续关闭此窗格，
原有机构将会丢失</translation>
    </message>
    <message>
        <source>Add Link</source>
        <translation>添加连杆</translation>
    </message>
    <message>
        <source>Edit Link</source>
        <translation>编辑连杆</translation>
    </message>
    <message>
        <source>Remove Link</source>
        <translation>移除连杆</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove the selected Link?</source>
        <translation>确定要移除所选连杆吗？</translation>
    </message>
    <message>
        <source>You cannot remove a Link that is part of a Joint</source>
        <translation>不能移除属于某个关节的连杆</translation>
    </message>
    <message>
        <source>Set as BaseLink</source>
        <translation>设为基座连杆</translation>
    </message>
    <message>
        <source>Add Joint</source>
        <translation>添加关节</translation>
    </message>
    <message>
        <source>Edit Joint</source>
        <translation>编辑关节</translation>
    </message>
    <message>
        <source>Remove Joint</source>
        <translation>移除关节</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove the
selected Joint?</source>
        <translation>确定要移除
所选关节吗？</translation>
    </message>
    <message>
        <source>You cannot remove this Joint because it has the
BaseLink as parent link</source>
        <translation>无法移除此关节，
因为其父连杆是基座连杆</translation>
    </message>
    <message>
        <source>Add Tooldata</source>
        <translation>添加工具数据</translation>
    </message>
    <message>
        <source>Add Wrist Frame</source>
        <translation>添加腕部坐标系</translation>
    </message>
    <message>
        <source>Add Device Frame</source>
        <translation>添加设备坐标系</translation>
    </message>
    <message>
        <source>Edit Tooldata</source>
        <translation>编辑工具数据</translation>
    </message>
    <message>
        <source>Edit Wrist Frame</source>
        <translation>编辑腕部坐标系</translation>
    </message>
    <message>
        <source>Edit Device Frame</source>
        <translation>编辑设备坐标系</translation>
    </message>
    <message>
        <source>Remove Tooldata</source>
        <translation>移除工具数据</translation>
    </message>
    <message>
        <source>Remove Wrist Frame</source>
        <translation>移除腕部坐标系</translation>
    </message>
    <message>
        <source>Remove Device Frame</source>
        <translation>移除设备坐标系</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove the
selected Tooldata?</source>
        <translation>确定要移除
所选工具数据吗？</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove the
selected Frame?</source>
        <translation>确定要移除
所选坐标系吗？</translation>
    </message>
    <message>
        <source>Add Dependency</source>
        <translation>添加关联关系</translation>
    </message>
    <message>
        <source>Edit Dependency</source>
        <translation>编辑关联关系</translation>
    </message>
    <message>
        <source>Remove Dependency</source>
        <translation>移除关联关系</translation>
    </message>
    <message>
        <source>Are you sure that you want to remove the
selected dependency?</source>
        <translation>确定要移除
所选关联关系吗？</translation>
    </message>
</context>
<context>
    <name>CreateMechanismTooldataPane</name>
    <message>
        <source>Create Tooldata</source>
        <translation>创建工具数据</translation>
    </message>
    <message>
        <source>Modify Tooldata - </source>
        <translation>修改工具数据 - </translation>
    </message>
    <message>
        <source>Tooldata Name</source>
        <translation>工具数据名称</translation>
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
        <source>Mass (Kg)</source>
        <translation>质量 (Kg)</translation>
    </message>
    <message>
        <source>Center of Gravity (mm)</source>
        <translation>重心 (mm)</translation>
    </message>
    <message>
        <source>Moment of Inertia Ix, Iy, Iz</source>
        <translation>转动惯量 Ix, Iy, Iz</translation>
    </message>
    <message>
        <source>A tool data needs a mass above 0.</source>
        <translation>工具数据的质量必须大于 0。</translation>
    </message>
    <message>
        <source>The name is empty, not valid or taken.</source>
        <translation>名称为空、无效或已被占用。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>CreateMultiGuideCurve</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Select Guide Curves</source>
        <translation>选择导向曲线</translation>
    </message>
    <message>
        <source>Pattern</source>
        <translation>模式</translation>
    </message>
    <message>
        <source>Evenly Sample</source>
        <translation>均匀采样</translation>
    </message>
    <message>
        <source>Central Spine</source>
        <translation>中心脊线</translation>
    </message>
    <message>
        <source>Central Spine Curve</source>
        <translation>中心脊线曲线</translation>
    </message>
    <message>
        <source>Spacing</source>
        <translation>间距</translation>
    </message>
    <message>
        <source>Forward Spine Curve Count</source>
        <translation>前侧脊线曲线数</translation>
    </message>
    <message>
        <source>Afterward Spine Curve Count</source>
        <translation>后侧脊线曲线数</translation>
    </message>
    <message>
        <source>Stepover</source>
        <translation>步距</translation>
    </message>
    <message>
        <source>Constant</source>
        <translation>定距</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>数量</translation>
    </message>
    <message>
        <source>Each guide curve is divided into the same number of points</source>
        <translation>每条导向曲线都分成相同数量的点</translation>
    </message>
    <message>
        <source>Distance (mm)</source>
        <translation>距离 (mm)</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreatePartPane</name>
    <message>
        <source>Part Name</source>
        <translation>部件名称</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreatePlanarWireOffset</name>
    <message>
        <source>Planar Wire Offset</source>
        <translation>平面线框偏置</translation>
    </message>
    <message>
        <source>Offset</source>
        <translation>偏置</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
</context>
<context>
    <name>CreatePoint</name>
    <message>
        <source>Point Type</source>
        <translation>点类型</translation>
    </message>
    <message>
        <source>On Curve</source>
        <translation>曲线上</translation>
    </message>
    <message>
        <source>Distance From : </source>
        <translation>距离计算方向：</translation>
    </message>
    <message>
        <source>Start to End</source>
        <translation>从起点到终点</translation>
    </message>
    <message>
        <source>End to Start</source>
        <translation>从终点到起点</translation>
    </message>
    <message>
        <source>Select Curve</source>
        <translation>选择曲线</translation>
    </message>
    <message>
        <source>Distance: </source>
        <translation>距离：</translation>
    </message>
    <message>
        <source>Preview</source>
        <translation>预览</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreateProjectionCurves</name>
    <message>
        <source>Create Projection Curves</source>
        <translation>创建投影曲线</translation>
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
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreateToolPane</name>
    <message>
        <source>Tool Name</source>
        <translation>工具名称</translation>
    </message>
    <message>
        <source>Select Component</source>
        <translation>选择组件</translation>
    </message>
    <message>
        <source>Use Existing</source>
        <translation>使用现有组件</translation>
    </message>
    <message>
        <source>Use Dummy</source>
        <translation>使用占位几何体</translation>
    </message>
    <message>
        <source>Component</source>
        <translation>组件</translation>
    </message>
    <message>
        <source>Select geometry from layout.</source>
        <translation>从布局中选择几何体。</translation>
    </message>
    <message>
        <source>Click here to select geometry from layout.</source>
        <translation>单击此处从布局中选择几何体。</translation>
    </message>
    <message>
        <source>Radius (mm)</source>
        <translation>半径 (mm)</translation>
    </message>
    <message>
        <source>Base Frame</source>
        <translation>基座坐标系</translation>
    </message>
    <message>
        <source>Load Data</source>
        <translation>负载数据</translation>
    </message>
    <message>
        <source>Weight (Kg)</source>
        <translation>重量 (Kg)</translation>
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
        <source>Tool Frame</source>
        <translation>工具坐标系</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Add Tool Frame</source>
        <translation>添加工具坐标系</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreateTrimmedSurface</name>
    <message>
        <source>Select Face</source>
        <translation>选择表面</translation>
    </message>
    <message>
        <source>Click here to select points</source>
        <translation>单击此处选择点</translation>
    </message>
    <message>
        <source>At least select three points</source>
        <translation>请至少选择三个点</translation>
    </message>
    <message>
        <source>Current pointCount = %1</source>
        <translation>当前点数 = %1</translation>
    </message>
    <message>
        <source>Ignore face features(Bosses &amp; holes)</source>
        <translation>忽略表面特征（凸台和孔）</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CurveOnSurfacePane</name>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Curve Type</source>
        <translation>曲线类型</translation>
    </message>
    <message>
        <source>Two Points Curve</source>
        <translation>两点曲线</translation>
    </message>
    <message>
        <source>Isoparametric Curve</source>
        <translation>等参数曲线</translation>
    </message>
    <message>
        <source>Select Face</source>
        <translation>选择表面</translation>
    </message>
    <message>
        <source>Select Point</source>
        <translation>选择点</translation>
    </message>
    <message>
        <source>Select Start Point</source>
        <translation>选择起点</translation>
    </message>
    <message>
        <source>Select End Point</source>
        <translation>选择终点</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
    <message>
        <source>Extend curve to boundary</source>
        <translation>将曲线延伸到边界</translation>
    </message>
    <message>
        <source>An iso curve always runs across the whole face</source>
        <translation>等参数曲线总是贯穿整个表面</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>DeleteManipulatorCommand</name>
    <message>
        <source>Delete Robot</source>
        <translation>删除机器人</translation>
    </message>
</context>
<context>
    <name>GeometrySelection</name>
    <message>
        <source>Select Component</source>
        <translation>选择组件</translation>
    </message>
    <message>
        <source>Select component from layout</source>
        <translation>从布局中选择组件</translation>
    </message>
    <message>
        <source>Click here to select component from layout</source>
        <translation>单击此处从布局中选择组件</translation>
    </message>
    <message>
        <source>Added Components</source>
        <translation>已添加的组件</translation>
    </message>
    <message>
        <source>Remove component</source>
        <translation>移除组件</translation>
    </message>
</context>
<context>
    <name>ImportManipulatorCommand</name>
    <message>
        <source>Import Robot</source>
        <translation>导入机器人</translation>
    </message>
</context>
<context>
    <name>LinkageLayout</name>
    <message>
        <source>Fixed Link</source>
        <translation>固定连杆</translation>
    </message>
    <message>
        <source>Input Link</source>
        <translation>输入连杆</translation>
    </message>
    <message>
        <source>Coupler Link</source>
        <translation>连接连杆</translation>
    </message>
    <message>
        <source>Output Link</source>
        <translation>输出连杆</translation>
    </message>
</context>
<context>
    <name>Measure</name>
    <message>
        <source>Select Curve</source>
        <translation>选择曲线</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>结果</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>ModelingAddon</name>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 失败：%2</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
    <message>
        <source>the geometry kernel gave no reason</source>
        <translation>几何内核未给出原因</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateAssemblyModel</name>
    <message>
        <source>Create Assembly</source>
        <translation>创建装配体</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateCrankModel</name>
    <message>
        <source>Two neighbouring joint axes of the crank pass through the same point</source>
        <translation>曲柄的两条相邻关节轴经过同一点</translation>
    </message>
    <message>
        <source>The crank pane was opened without its mechanism definition.</source>
        <translation>曲柄窗格打开时没有对应的机构定义。</translation>
    </message>
    <message>
        <source>%1 already assigned as fixed link</source>
        <translation>%1 已被指定为固定连杆</translation>
    </message>
    <message>
        <source>%1 already assigned as input link</source>
        <translation>%1 已被指定为输入连杆</translation>
    </message>
    <message>
        <source>%1 already assigned as output link</source>
        <translation>%1 已被指定为输出连杆</translation>
    </message>
    <message>
        <source>%1 already assigned as coupler link</source>
        <translation>%1 已被指定为连接连杆</translation>
    </message>
    <message>
        <source>%1 already assigned as fixed input joint</source>
        <translation>%1 已被指定为固定-输入关节</translation>
    </message>
    <message>
        <source>%1 already assigned as input coupler joint</source>
        <translation>%1 已被指定为输入-连接关节</translation>
    </message>
    <message>
        <source>%1 already assigned as coupler output joint</source>
        <translation>%1 已被指定为连接-输出关节</translation>
    </message>
    <message>
        <source>%1 already assigned as output fixed joint</source>
        <translation>%1 已被指定为输出-固定关节</translation>
    </message>
    <message>
        <source>%1 already used by fixed link</source>
        <translation>%1 已被固定连杆使用</translation>
    </message>
    <message>
        <source>%1 already used by input link</source>
        <translation>%1 已被输入连杆使用</translation>
    </message>
    <message>
        <source>%1 already used by output link</source>
        <translation>%1 已被输出连杆使用</translation>
    </message>
    <message>
        <source>%1 already used by coupler link</source>
        <translation>%1 已被连接连杆使用</translation>
    </message>
    <message>
        <source>%1 already used by %2</source>
        <translation>%1 已被 %2 使用</translation>
    </message>
    <message>
        <source>The crank cannot be created: %1</source>
        <translation>无法创建曲柄：%1</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateDependencyModel</name>
    <message>
        <source>The dependency pane was opened without its mechanism definition.</source>
        <translation>关联关系窗格打开时没有对应的机构定义。</translation>
    </message>
    <message>
        <source>The dependency to edit is no longer part of the mechanism definition.</source>
        <translation>要编辑的关联关系已不在机构定义中。</translation>
    </message>
    <message>
        <source>The dependency cannot be created: %1</source>
        <translation>无法创建关联关系：%1</translation>
    </message>
    <message>
        <source>The dependency cannot be changed: %1</source>
        <translation>无法修改关联关系：%1</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateDiskModel</name>
    <message>
        <source>Create Surface Circle</source>
        <translation>创建圆形曲面</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateEmptyPartModel</name>
    <message>
        <source>Create Part</source>
        <translation>创建部件</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateJointModel</name>
    <message>
        <source>The child link could not be put back: %1</source>
        <translation>无法将子连杆放回原位：%1</translation>
    </message>
    <message>
        <source>The joint pane was opened without its mechanism definition.</source>
        <translation>关节窗格打开时没有对应的机构定义。</translation>
    </message>
    <message>
        <source>The joint to edit is no longer part of the mechanism definition.</source>
        <translation>要编辑的关节已不在机构定义中。</translation>
    </message>
    <message>
        <source>The child link cannot be jogged: %1</source>
        <translation>无法点动子连杆：%1</translation>
    </message>
    <message>
        <source>The joint cannot be created: %1</source>
        <translation>无法创建关节：%1</translation>
    </message>
    <message>
        <source>The joint cannot be changed: %1</source>
        <translation>无法修改关节：%1</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateLinkModel</name>
    <message>
        <source>The link pane was opened without its mechanism definition.</source>
        <translation>连杆窗格打开时没有对应的机构定义。</translation>
    </message>
    <message>
        <source>The link to edit is no longer part of the mechanism definition.</source>
        <translation>要编辑的连杆已不在机构定义中。</translation>
    </message>
    <message>
        <source>%1 is already in %2</source>
        <translation>%1 已在 %2 中</translation>
    </message>
    <message>
        <source>The link cannot be created: %1</source>
        <translation>无法创建连杆：%1</translation>
    </message>
    <message>
        <source>The link cannot be changed: %1</source>
        <translation>无法修改连杆：%1</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateMechanismFrameModel</name>
    <message>
        <source>The frame pane was opened without its mechanism definition.</source>
        <translation>坐标系窗格打开时没有对应的机构定义。</translation>
    </message>
    <message>
        <source>The frame to edit is no longer part of the mechanism definition.</source>
        <translation>要编辑的坐标系已不在机构定义中。</translation>
    </message>
    <message>
        <source>The frame cannot be created: %1</source>
        <translation>无法创建坐标系：%1</translation>
    </message>
    <message>
        <source>The frame cannot be changed: %1</source>
        <translation>无法修改坐标系：%1</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateMechanismModel</name>
    <message>
        <source>Closing the mechanism definition failed: %1</source>
        <translation>关闭机构定义失败：%1</translation>
    </message>
    <message>
        <source>Modify Mechanism</source>
        <translation>修改机构</translation>
    </message>
    <message>
        <source>Create Mechanism</source>
        <translation>创建机构</translation>
    </message>
    <message>
        <source>The mechanism definition cannot start: %1</source>
        <translation>无法开始机构定义：%1</translation>
    </message>
    <message>
        <source>The mechanism cannot be edited: %1</source>
        <translation>无法编辑该机构：%1</translation>
    </message>
    <message>
        <source>A mechanism is a robot, a tool or a device.</source>
        <translation>机构只能是机器人、工具或设备。</translation>
    </message>
    <message>
        <source>The base link is not part of the mechanism.</source>
        <translation>基座连杆不属于该机构。</translation>
    </message>
    <message>
        <source>The parent link of %1 is not part of the mechanism</source>
        <translation>%1 的父连杆不属于该机构</translation>
    </message>
    <message>
        <source>The child link of %1 is not part of the mechanism</source>
        <translation>%1 的子连杆不属于该机构</translation>
    </message>
    <message>
        <source>The link of %1 is not part of the mechanism</source>
        <translation>%1 所属的连杆不属于该机构</translation>
    </message>
    <message>
        <source>%1 contains deleted objects</source>
        <translation>%1 包含已删除的对象</translation>
    </message>
    <message>
        <source>%1 is already used by other components</source>
        <translation>%1 已被其他组件使用</translation>
    </message>
    <message>
        <source>%1 is in Attachment</source>
        <translation>%1 处于安装关系中</translation>
    </message>
    <message>
        <source>The inactive joint is not allowed between the mounting frame and the base</source>
        <translation>安装坐标系与基座之间不允许有从动关节</translation>
    </message>
    <message>
        <source>Changing a robot from the RRRRRR_P configuration to other configurations is not allowed</source>
        <translation>不允许将机器人从 RRRRRR_P 构型改为其他构型</translation>
    </message>
    <message>
        <source>The type of %1 is not correct</source>
        <translation>%1 的类型不正确</translation>
    </message>
    <message>
        <source>The index of active joint is not consecutive</source>
        <translation>主动关节的序号不连续</translation>
    </message>
    <message>
        <source>The number of active joints is not correct</source>
        <translation>主动关节的数量不正确</translation>
    </message>
    <message>
        <source>The Old J3 is not defined</source>
        <translation>未定义旧 J3</translation>
    </message>
    <message>
        <source>The direction of the axis of %1 is not [0, 0, 1]</source>
        <translation>%1 的轴方向不是 [0, 0, 1]</translation>
    </message>
    <message>
        <source>The direction of the axis of %1 is not [0, 1, 0]</source>
        <translation>%1 的轴方向不是 [0, 1, 0]</translation>
    </message>
    <message>
        <source>The direction of the axis of %1 is not [1, 0, 0]</source>
        <translation>%1 的轴方向不是 [1, 0, 0]</translation>
    </message>
    <message>
        <source>Joints have formed a closed loop</source>
        <translation>关节形成了闭环</translation>
    </message>
    <message>
        <source>The mechanism cannot be compiled: %1</source>
        <translation>无法编译该机构：%1</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateMultiGuideCurveModel</name>
    <message>
        <source>Create Multi-Guide Spine Curve</source>
        <translation>创建多导向脊线曲线</translation>
    </message>
    <message>
        <source>the number of points per guide curve must be at least 1</source>
        <translation>每条导向曲线的点数至少为 1</translation>
    </message>
    <message>
        <source>the spacing must be positive when curves beside the spine are asked for</source>
        <translation>要求在脊线两侧生成曲线时，间距必须为正</translation>
    </message>
    <message>
        <source>Cannot compute the multi-guide curves: the geometry kernel failed on the guide curves</source>
        <translation>无法计算多导向曲线：几何内核处理导向曲线失败</translation>
    </message>
    <message>
        <source>Cannot compute the multi-guide curves: %1</source>
        <translation>无法计算多导向曲线：%1</translation>
    </message>
    <message>
        <source>No multi-guide curve was created: the guide curves gave no points</source>
        <translation>未创建多导向曲线：导向曲线没有给出任何点</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreatePlanarWireOffsetModel</name>
    <message>
        <source>edges are from different body</source>
        <translation>这些边属于不同的实体</translation>
    </message>
    <message>
        <source>No offset to preview: the edges form no planar wire, or the offset %1 breaks it</source>
        <translation>无可预览的偏置：这些边未构成平面线框，或偏置量 %1 使其断开</translation>
    </message>
    <message>
        <source>Cannot offset the wire: %1</source>
        <translation>无法偏置线框：%1</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreatePointModel</name>
    <message>
        <source>Create Point</source>
        <translation>创建点</translation>
    </message>
    <message>
        <source>Cannot pick the edge: %1</source>
        <translation>无法选取该边：%1</translation>
    </message>
    <message>
        <source>Cannot preview the point: %1</source>
        <translation>无法预览该点：%1</translation>
    </message>
    <message>
        <source>Cannot create the point: %1</source>
        <translation>无法创建该点：%1</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateProjectionCurveModel</name>
    <message>
        <source>face %1 of body %2 is no longer there</source>
        <translation>实体 %2 的表面 %1 已不存在</translation>
    </message>
    <message>
        <source>the curve cannot be projected onto face %1</source>
        <translation>曲线无法投影到表面 %1 上</translation>
    </message>
    <message>
        <source>Cannot project the curves: %1</source>
        <translation>无法投影曲线：%1</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateToolModel</name>
    <message>
        <source>Modify Tool</source>
        <translation>修改工具</translation>
    </message>
    <message>
        <source>Create Tool</source>
        <translation>创建工具</translation>
    </message>
    <message>
        <source>The tool pane cannot open: %1</source>
        <translation>无法打开工具窗格：%1</translation>
    </message>
    <message>
        <source>The selected object has been deleted</source>
        <translation>所选对象已被删除</translation>
    </message>
    <message>
        <source>%1 is already used by other components</source>
        <translation>%1 已被其他组件使用</translation>
    </message>
    <message>
        <source>%1 is in Attachment</source>
        <translation>%1 处于安装关系中</translation>
    </message>
    <message>
        <source>The component&apos;s place is unknown: %1</source>
        <translation>组件的位置未知：%1</translation>
    </message>
    <message>
        <source>a tool needs at least one tool frame</source>
        <translation>工具至少需要一个工具坐标系</translation>
    </message>
    <message>
        <source>the placeholder needs a positive radius</source>
        <translation>占位几何体的半径必须为正</translation>
    </message>
    <message>
        <source>Cannot create the tool %1: %2</source>
        <translation>无法创建工具 %1：%2</translation>
    </message>
    <message>
        <source>the tool no longer exists</source>
        <translation>该工具已不存在</translation>
    </message>
    <message>
        <source>Cannot modify the tool %1: %2</source>
        <translation>无法修改工具 %1：%2</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateTrimmedSurfaceModel</name>
    <message>
        <source>Create Trimmed Surface</source>
        <translation>创建修剪曲面</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CurveOnSurfaceModel</name>
    <message>
        <source>Create Curve on Surface</source>
        <translation>创建曲面上的曲线</translation>
    </message>
    <message>
        <source>Cannot use the face: %1</source>
        <translation>无法使用该表面：%1</translation>
    </message>
    <message>
        <source>pick a face and the curve&apos;s points first</source>
        <translation>请先选取表面和曲线的点</translation>
    </message>
    <message>
        <source>the start and end points lie at one place on the face</source>
        <translation>起点和终点位于表面上的同一位置</translation>
    </message>
    <message>
        <source>the line gives no edge on the face</source>
        <translation>该直线在表面上不产生边</translation>
    </message>
    <message>
        <source>Cannot create %1: the geometry kernel cannot build the curve on the face</source>
        <translation>无法创建 %1：几何内核无法在该表面上构建曲线</translation>
    </message>
    <message>
        <source>Cannot create %1: %2</source>
        <translation>无法创建 %1：%2</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::GeometrySelectionModel</name>
    <message>
        <source>No valid geometry selected</source>
        <translation>未选择有效的几何体</translation>
    </message>
    <message>
        <source>%1 cannot be selected.Only independent parts and assemblies are allowed for selection.</source>
        <translation>无法选择 %1。只能选择独立的部件和装配体。</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::MeasureModel</name>
    <message>
        <source>Measure Object</source>
        <translation>测量对象</translation>
    </message>
    <message>
        <source>Cannot measure the edge: %1</source>
        <translation>无法测量该边：%1</translation>
    </message>
    <message>
        <source>Length:        %1 (mm)</source>
        <translation>长度：        %1 (mm)</translation>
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
        <source>Apply or cancel the point being modified first.</source>
        <translation>请先应用或取消正在修改的点。</translation>
    </message>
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
    <name>CreateBorderCurveFromFace</name>
    <message>
        <source>Create border curve from face</source>
        <translation>从表面创建边界曲线</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Select Face</source>
        <translation>选择表面</translation>
    </message>
    <message>
        <source>Select face from 3D view.</source>
        <translation>从三维视图中选择表面。</translation>
    </message>
    <message>
        <source>Click here to select face from 3D view.</source>
        <translation>单击此处从三维视图中选择表面。</translation>
    </message>
    <message>
        <source>Border curves cannot be created from a face yet.</source>
        <translation>暂时无法从表面创建边界曲线。</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreateBorderAroundSurfacePane</name>
    <message>
        <source>Create Border Around Surface</source>
        <translation>创建曲面边界</translation>
    </message>
    <message>
        <source>Select Surface</source>
        <translation>选择曲面</translation>
    </message>
    <message>
        <source>Borders cannot be created around a surface yet.</source>
        <translation>暂时无法创建曲面边界。</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>CreatePlane</name>
    <message>
        <source>Create Plane</source>
        <translation>创建平面</translation>
    </message>
    <message>
        <source>Start Point X, Y, Z(mm)</source>
        <translation>起点 X, Y, Z(mm)</translation>
    </message>
    <message>
        <source>Width (mm)</source>
        <translation>宽度 (mm)</translation>
    </message>
    <message>
        <source>Height (mm)</source>
        <translation>高度 (mm)</translation>
    </message>
    <message>
        <source>Give the plane a width and a height.</source>
        <translation>请为平面指定宽度和高度。</translation>
    </message>
    <message>
        <source>Planes cannot be created yet.</source>
        <translation>暂时无法创建平面。</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
</context>
<context>
    <name>plugin::modeling::CreateBorderCurveFromFaceModel</name>
    <message>
        <source>no face of a body was picked</source>
        <translation>未选中实体的表面</translation>
    </message>
    <message>
        <source>Cannot use the face: %1</source>
        <translation>无法使用该表面：%1</translation>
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
