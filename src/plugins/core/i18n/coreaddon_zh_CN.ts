<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plugin::core::ActionProxy</name>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 失败：%2</translation>
    </message>
</context>
<context>
    <name>LayoutPane</name>
    <message>
        <source>Drop on the new parent</source>
        <translation>拖放到新的父对象上</translation>
    </message>
    <message>
        <source>Move to %1</source>
        <translation>移动到 %1</translation>
    </message>
    <message>
        <source>Cannot move to %1</source>
        <translation>无法移动到 %1</translation>
    </message>
</context>
<context>
    <name>ReadableMessage</name>
    <message>
        <source>work object</source>
        <translation>工件坐标</translation>
    </message>
    <message>
        <source>tool data</source>
        <translation>工具数据</translation>
    </message>
    <message>
        <source>speed data</source>
        <translation>速度数据</translation>
    </message>
    <message>
        <source>zone data</source>
        <translation>转弯区数据</translation>
    </message>
    <message>
        <source>target</source>
        <translation>目标点</translation>
    </message>
    <message>
        <source>robot</source>
        <translation>机器人</translation>
    </message>
    <message>
        <source>smart component</source>
        <translation>智能组件</translation>
    </message>
    <message>
        <source>TCP</source>
        <translation>TCP</translation>
    </message>
    <message>
        <source>Ulvar</source>
        <translation>Ulvar</translation>
    </message>
    <message>
        <source>it refers to something that is no longer in the station</source>
        <translation>它引用了工作站中已不存在的对象</translation>
    </message>
    <message>
        <source>it refers to an entry that does not exist</source>
        <translation>它引用了不存在的条目</translation>
    </message>
    <message>
        <source>a text in it is out of range</source>
        <translation>其中的某段文本超出范围</translation>
    </message>
    <message>
        <source>a number in it cannot be read</source>
        <translation>其中的某个数字无法读取</translation>
    </message>
    <message>
        <source>there is not enough memory</source>
        <translation>内存不足</translation>
    </message>
    <message>
        <source>of an internal fault (the log has the details)</source>
        <translation>出现内部故障（详情见日志）</translation>
    </message>
    <message>
        <source>of an unexpected fault (the log has the details)</source>
        <translation>出现意外故障（详情见日志）</translation>
    </message>
    <message>
        <source>an object of the same identity is already in the station</source>
        <translation>工作站中已有标识相同的对象</translation>
    </message>
</context>
<context>
    <name>ToolGroupDialogs</name>
    <message>
        <source>New Tool Group...</source>
        <translation>新建工具组...</translation>
    </message>
    <message>
        <source>Customize Tool Group...</source>
        <translation>自定义工具组...</translation>
    </message>
    <message>
        <source>Delete Tool Group</source>
        <translation>删除工具组</translation>
    </message>
    <message>
        <source>Only a tool group you made yourself can be deleted.</source>
        <translation>只能删除您自己创建的工具组。</translation>
    </message>
    <message>
        <source>New Tool Group</source>
        <translation>新建工具组</translation>
    </message>
    <message>
        <source>Name of the tool group</source>
        <translation>工具组名称</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Customize %1</source>
        <translation>自定义 %1</translation>
    </message>
    <message>
        <source>Tools of the group</source>
        <translation>组内工具</translation>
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
        <source>Remove</source>
        <translation>移除</translation>
    </message>
    <message>
        <source>Add a tool</source>
        <translation>添加工具</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>添加</translation>
    </message>
</context>
<context>
    <name>StationDataActions</name>
    <message>
        <source>Create Point Cloud</source>
        <translation>创建点云</translation>
    </message>
    <message>
        <source>Delete Cloud Points</source>
        <translation>删除点云中的点</translation>
    </message>
    <message>
        <source>Delete Point Clouds</source>
        <translation>删除点云</translation>
    </message>
    <message>
        <source>Delete Selected Points</source>
        <translation>删除所选点</translation>
    </message>
    <message>
        <source>Add Attachment</source>
        <translation>添加安装关系</translation>
    </message>
    <message>
        <source>Remove Attachment</source>
        <translation>解除安装关系</translation>
    </message>
</context>
<context>
    <name>plugin::core::SimulationActions</name>
    <message>
        <source>Open or create a station first.</source>
        <translation>请先打开或新建一个工作站。</translation>
    </message>
    <message>
        <source>No simulation is running.</source>
        <translation>没有正在运行的仿真。</translation>
    </message>
    <message>
        <source>The simulation is not paused.</source>
        <translation>仿真未暂停。</translation>
    </message>
    <message>
        <source>Not available while a simulation runs.</source>
        <translation>仿真运行期间不可用。</translation>
    </message>
    <message>
        <source>Nothing to restore: no simulation has run since the station was opened.</source>
        <translation>无可恢复的状态：自打开工作站以来尚未运行过仿真。</translation>
    </message>
    <message>
        <source>Nothing to restore: the station was restored to where the last simulation began.</source>
        <translation>无可恢复的状态：工作站已恢复到上次仿真开始时的状态。</translation>
    </message>
    <message>
        <source>No state has been saved yet: save one with &quot;Save state&quot;.</source>
        <translation>尚未保存任何状态：请用“保存状态”保存一个。</translation>
    </message>
</context>
<context>
    <name>plugin::core::CorePlugin</name>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 失败：%2</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>布局</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>The tool groups are not available.</source>
        <translation>工具组不可用。</translation>
    </message>
    <message>
        <source>A tool group needs a name.</source>
        <translation>工具组需要一个名称。</translation>
    </message>
    <message>
        <source>A tool group&apos;s name cannot hold &quot;/&quot; or &quot;\&quot;.</source>
        <translation>工具组名称不能包含“/”或“\”。</translation>
    </message>
    <message>
        <source>There is a tool group named %1 already.</source>
        <translation>已有名为 %1 的工具组。</translation>
    </message>
</context>
<context>
    <name>LayoutMenu</name>
    <message>
        <source>Modify Mechanism</source>
        <translation>修改机构</translation>
    </message>
    <message>
        <source>Mechanism Poses</source>
        <translation>机构姿态</translation>
    </message>
    <message>
        <source>Dismantle</source>
        <translation>拆除</translation>
    </message>
    <message>
        <source>Edit Component</source>
        <translation>编辑组件</translation>
    </message>
    <message>
        <source>Modify Tool</source>
        <translation>修改工具</translation>
    </message>
    <message>
        <source>Move to New Part</source>
        <translation>移至新部件</translation>
    </message>
    <message>
        <source>Set as External Axis Unit</source>
        <translation>设为外轴单元</translation>
    </message>
    <message>
        <source>Jog Joint</source>
        <translation>关节点动</translation>
    </message>
    <message>
        <source>Attach</source>
        <translation>安装到</translation>
    </message>
    <message>
        <source>Detach</source>
        <translation>拆除安装</translation>
    </message>
    <message>
        <source>Detach and Keep Position</source>
        <translation>拆除并保持位置</translation>
    </message>
    <message>
        <source>Manipulate</source>
        <translation>操纵</translation>
    </message>
    <message>
        <source>Place by One Point</source>
        <translation>一点放置</translation>
    </message>
    <message>
        <source>Place by Two Points</source>
        <translation>两点放置</translation>
    </message>
    <message>
        <source>Place by Three Points</source>
        <translation>三点放置</translation>
    </message>
    <message>
        <source>Frame to Frame</source>
        <translation>框架到框架</translation>
    </message>
    <message>
        <source>Translate</source>
        <translation>平移</translation>
    </message>
    <message>
        <source>Rename</source>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Dismantle %1? Its task goes with it and the station is saved: this cannot be undone.</source>
        <translation>拆除 %1？其任务将一并删除，工作站随即保存：此操作无法撤销。</translation>
    </message>
    <message>
        <source>Jog Linear</source>
        <translation>线性点动</translation>
    </message>
    <message>
        <source>Save As Library</source>
        <translation>另存为库</translation>
    </message>
    <message>
        <source>Move to…</source>
        <translation>移动到…</translation>
    </message>
    <message>
        <source>Set Local Origin</source>
        <translation>设置本地原点</translation>
    </message>
    <message>
        <source>Set Normal to Face</source>
        <translation>设置为表面法向</translation>
    </message>
    <message>
        <source>Work Envelope</source>
        <translation>工作范围</translation>
    </message>
</context>
<context>
    <name>LibraryGallery</name>
    <message>
        <source>Brand</source>
        <translation>品牌</translation>
    </message>
    <message>
        <source>Generic</source>
        <translation>通用</translation>
    </message>
    <message>
        <source>Payload</source>
        <translation>负载</translation>
    </message>
    <message>
        <source>All</source>
        <translation>全部</translation>
    </message>
    <message>
        <source>over 100 kg</source>
        <translation>100 kg 以上</translation>
    </message>
    <message>
        <source>Tracks</source>
        <translation>导轨</translation>
    </message>
    <message>
        <source>Positioners</source>
        <translation>变位机</translation>
    </message>
    <message>
        <source>No robot of this brand and payload in the library</source>
        <translation>库中没有此品牌和负载的机器人</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Opening the station %1</source>
        <translation>正在打开工作站 %1</translation>
    </message>
    <message>
        <source>Reading the archive</source>
        <translation>正在读取存档</translation>
    </message>
    <message>
        <source>%1 of %2 files unpacked</source>
        <translation>已解压 %1 / %2 个文件</translation>
    </message>
    <message>
        <source>File</source>
        <translation>文件</translation>
    </message>
    <message>
        <source>Create new station</source>
        <translation>新建工作站</translation>
    </message>
    <message>
        <source>Open station</source>
        <translation>打开工作站</translation>
    </message>
    <message>
        <source>Save station</source>
        <translation>保存工作站</translation>
    </message>
    <message>
        <source>Save station as</source>
        <translation>工作站另存为</translation>
    </message>
    <message>
        <source>Close station</source>
        <translation>关闭工作站</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>撤销</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>重做</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Euler: %1</source>
        <translation>欧拉角：%1</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Station name</source>
        <translation>工作站名称</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>文件夹</translation>
    </message>
    <message>
        <source>Browse...</source>
        <translation>浏览...</translation>
    </message>
    <message>
        <source>%1 already exists: creating replaces it</source>
        <translation>%1 已存在：创建将替换它</translation>
    </message>
    <message>
        <source>Creates %1</source>
        <translation>创建 %1</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Replace station</source>
        <translation>替换工作站</translation>
    </message>
    <message>
        <source>%1 already exists. Replace it? Its content is lost.</source>
        <translation>%1 已存在。是否替换？其内容将丢失。</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>替换</translation>
    </message>
    <message>
        <source>Recover station</source>
        <translation>恢复工作站</translation>
    </message>
    <message>
        <source>%1 has an autosave with changes that were never saved. Recover them?</source>
        <translation>%1 有一个包含未保存更改的自动保存。是否恢复？</translation>
    </message>
    <message>
        <source>Recover</source>
        <translation>恢复</translation>
    </message>
    <message>
        <source>Open the saved station</source>
        <translation>打开已保存的工作站</translation>
    </message>
    <message>
        <source>Save the changes to the station %1 before closing it?</source>
        <translation>关闭前是否保存对工作站 %1 的更改？</translation>
    </message>
    <message>
        <source>Don&apos;t save</source>
        <translation>不保存</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Import User Library</source>
        <translation>导入用户库</translation>
    </message>
    <message>
        <source>The file dialog could not be made; the log tells why.</source>
        <translation>无法创建文件对话框；原因见日志。</translation>
    </message>
</context>
<context>
    <name>FileDialogs</name>
    <message>
        <source>Folder of the new station</source>
        <translation>新工作站的文件夹</translation>
    </message>
    <message>
        <source>Open station</source>
        <translation>打开工作站</translation>
    </message>
    <message>
        <source>Stations (*.%1)</source>
        <translation>工作站 (*.%1)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Import User Library</source>
        <translation>导入用户库</translation>
    </message>
    <message>
        <source>User libraries (*.vtlib)</source>
        <translation>用户库 (*.vtlib)</translation>
    </message>
    <message>
        <source>%1 is no user library file: it holds no robot, tool, device or smart component.</source>
        <translation>%1 不是用户库文件：其中没有机器人、工具、设备或智能组件。</translation>
    </message>
    <message>
        <source>Save station as</source>
        <translation>工作站另存为</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>MessageBox</name>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>放弃</translation>
    </message>
    <message>
        <source>Apply</source>
        <translation>应用</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>plugin::core::StationCommands</name>
    <message>
        <source>Opening the station %1</source>
        <translation>正在打开工作站 %1</translation>
    </message>
    <message>
        <source>a station is being opened; try again once it is open</source>
        <translation>正在打开工作站；请在它打开后重试</translation>
    </message>
    <message>
        <source>Creating the station</source>
        <translation>正在创建工作站</translation>
    </message>
    <message>
        <source>Station %1 created</source>
        <translation>工作站 %1 已创建</translation>
    </message>
    <message>
        <source>Opening the station</source>
        <translation>正在打开工作站</translation>
    </message>
    <message>
        <source>Station %1 is open, recovered from its autosave: save it to keep the changes</source>
        <translation>工作站 %1 已打开，已从自动保存恢复：保存以保留更改</translation>
    </message>
    <message>
        <source>Station %1 is open</source>
        <translation>工作站 %1 已打开</translation>
    </message>
    <message>
        <source>The station is saved once the open definition is finished</source>
        <translation>打开的定义完成后将保存工作站</translation>
    </message>
    <message>
        <source>Saving the station</source>
        <translation>正在保存工作站</translation>
    </message>
    <message>
        <source>Station saved at %1</source>
        <translation>工作站已于 %1 保存</translation>
    </message>
    <message>
        <source>Station saved as %1 at %2</source>
        <translation>工作站已于 %2 另存为 %1</translation>
    </message>
    <message>
        <source>Closing the station</source>
        <translation>正在关闭工作站</translation>
    </message>
    <message>
        <source>Autosaving the station</source>
        <translation>正在自动保存工作站</translation>
    </message>
    <message>
        <source>Autosaved at %1</source>
        <translation>已于 %1 自动保存</translation>
    </message>
    <message>
        <source>%1 failed: %2</source>
        <translation>%1 失败：%2</translation>
    </message>
    <message>
        <source>Station %1 is closed</source>
        <translation>工作站 %1 已关闭</translation>
    </message>
</context>
<context>
    <name>ToolActions</name>
    <message>
        <source>The file dialog could not be made; the log tells why.</source>
        <translation>无法创建文件对话框；原因见日志。</translation>
    </message>
    <message>
        <source>Box</source>
        <translation>长方体</translation>
    </message>
    <message>
        <source>Cone</source>
        <translation>圆锥体</translation>
    </message>
    <message>
        <source>Cylinder</source>
        <translation>圆柱体</translation>
    </message>
    <message>
        <source>Sphere</source>
        <translation>球体</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>直线</translation>
    </message>
    <message>
        <source>Circle</source>
        <translation>圆</translation>
    </message>
    <message>
        <source>Three-Point Circle</source>
        <translation>三点圆</translation>
    </message>
    <message>
        <source>Arc</source>
        <translation>圆弧</translation>
    </message>
    <message>
        <source>Ellipse</source>
        <translation>椭圆</translation>
    </message>
    <message>
        <source>Elliptical Arc</source>
        <translation>椭圆弧</translation>
    </message>
    <message>
        <source>Rectangle</source>
        <translation>矩形</translation>
    </message>
    <message>
        <source>Polygon</source>
        <translation>多边形</translation>
    </message>
    <message>
        <source>Polyline</source>
        <translation>多段线</translation>
    </message>
    <message>
        <source>Spline</source>
        <translation>样条曲线</translation>
    </message>
    <message>
        <source>Surface Circle</source>
        <translation>曲面圆</translation>
    </message>
    <message>
        <source>Trimmed Surface</source>
        <translation>修剪曲面</translation>
    </message>
    <message>
        <source>Iso-parametric Curves</source>
        <translation>等参数曲线</translation>
    </message>
    <message>
        <source>Radial Curves</source>
        <translation>径向曲线</translation>
    </message>
    <message>
        <source>Section Curves</source>
        <translation>截面曲线</translation>
    </message>
    <message>
        <source>Multi-Guide Curves</source>
        <translation>多导向曲线</translation>
    </message>
    <message>
        <source>Projection Curves</source>
        <translation>投影曲线</translation>
    </message>
    <message>
        <source>Curve on Surface</source>
        <translation>曲面上的曲线</translation>
    </message>
    <message>
        <source>Wire Offset</source>
        <translation>线偏移</translation>
    </message>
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
    <message>
        <source>Create Assembly</source>
        <translation>创建装配体</translation>
    </message>
    <message>
        <source>Create Part</source>
        <translation>创建部件</translation>
    </message>
    <message>
        <source>Boolean Operation</source>
        <translation>布尔运算</translation>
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
        <source>Display Mode</source>
        <translation>显示模式</translation>
    </message>
    <message>
        <source>Projection</source>
        <translation>投影</translation>
    </message>
    <message>
        <source>Body Material</source>
        <translation>实体材质</translation>
    </message>
    <message>
        <source>Mechanism Material</source>
        <translation>机构材质</translation>
    </message>
    <message>
        <source>Edit Style</source>
        <translation>编辑样式</translation>
    </message>
    <message>
        <source>Graphics Statistics</source>
        <translation>图形统计</translation>
    </message>
    <message>
        <source>Light Settings</source>
        <translation>灯光设置</translation>
    </message>
    <message>
        <source>Select a point cloud file</source>
        <translation>选择点云文件</translation>
    </message>
    <message>
        <source>Point clouds (*.pcd *.PCD *.ply *.PLY *.txt *.TXT *.xyz *.XYZ *.asc *.ASC *.csv *.CSV *.pts *.PTS)</source>
        <translation>点云 (*.pcd *.PCD *.ply *.PLY *.txt *.TXT *.xyz *.XYZ *.asc *.ASC *.csv *.CSV *.pts *.PTS)</translation>
    </message>
    <message>
        <source>PCD files (*.pcd *.PCD)</source>
        <translation>PCD 文件 (*.pcd *.PCD)</translation>
    </message>
    <message>
        <source>PLY files (*.ply *.PLY)</source>
        <translation>PLY 文件 (*.ply *.PLY)</translation>
    </message>
    <message>
        <source>Text files (*.txt *.TXT *.xyz *.XYZ *.asc *.ASC *.csv *.CSV *.pts *.PTS)</source>
        <translation>文本文件 (*.txt *.TXT *.xyz *.XYZ *.asc *.ASC *.csv *.CSV *.pts *.PTS)</translation>
    </message>
    <message>
        <source>No program file is open: open one from the controller pane.</source>
        <translation>没有打开的程序文件：请从控制器窗格中打开一个。</translation>
    </message>
    <message>
        <source>Open or create a station first.</source>
        <translation>请先打开或新建一个工作站。</translation>
    </message>
    <message>
        <source>Not available: no loaded plug-in provides it.</source>
        <translation>不可用：已加载的插件均未提供此功能。</translation>
    </message>
    <message>
        <source>Not available: no loaded plug-in provides its panes.</source>
        <translation>不可用：已加载的插件均未提供其窗格。</translation>
    </message>
    <message>
        <source>Pick a view point in the Graphics pane first.</source>
        <translation>请先在图形窗格中选取一个视点。</translation>
    </message>
    <message>
        <source>Not available while a simulation runs.</source>
        <translation>仿真运行期间不可用。</translation>
    </message>
    <message>
        <source>Not available for the station as it is now.</source>
        <translation>工作站当前的状态下不可用。</translation>
    </message>
</context>
</TS>
