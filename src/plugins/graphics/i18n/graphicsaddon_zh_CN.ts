<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>BodyMaterailEditor</name>
    <message>
        <source>Ambient</source>
        <translation>环境光</translation>
    </message>
    <message>
        <source>Diffuse</source>
        <translation>漫反射</translation>
    </message>
    <message>
        <source>Specular</source>
        <translation>镜面反射</translation>
    </message>
    <message>
        <source>Emissive</source>
        <translation>自发光</translation>
    </message>
    <message>
        <source>Shininess</source>
        <translation>光泽度</translation>
    </message>
    <message>
        <source>Culling</source>
        <translation>剔除</translation>
    </message>
</context>
<context>
    <name>CollisionOptions</name>
    <message>
        <source>Collision options</source>
        <translation>碰撞选项</translation>
    </message>
    <message>
        <source>Stop Simulation When a Collision is Detected</source>
        <translation>检测到碰撞时停止仿真</translation>
    </message>
</context>
<context>
    <name>CollisionSetEditor</name>
    <message>
        <source>Create collision set</source>
        <translation>创建碰撞集</translation>
    </message>
    <message>
        <source>Modify collision set</source>
        <translation>修改碰撞集</translation>
    </message>
    <message>
        <source>Add selected object</source>
        <translation>添加所选对象</translation>
    </message>
    <message>
        <source>Adds the object selected in the object tree to the active group</source>
        <translation>把对象树中所选的对象添加到当前组</translation>
    </message>
    <message>
        <source>First Collision Group</source>
        <translation>第一碰撞组</translation>
    </message>
    <message>
        <source>Second Collision Group</source>
        <translation>第二碰撞组</translation>
    </message>
</context>
<context>
    <name>CollisionViewerPane</name>
    <message>
        <source>Stop the simulation first</source>
        <translation>请先停止仿真</translation>
    </message>
    <message>
        <source>Open or create a station first</source>
        <translation>请先打开或创建工作站</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>创建</translation>
    </message>
    <message>
        <source>Create collision set</source>
        <translation>创建碰撞集</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete collision set</source>
        <translation>删除碰撞集</translation>
    </message>
    <message>
        <source>Modify</source>
        <translation>修改</translation>
    </message>
    <message>
        <source>Modify collision set</source>
        <translation>修改碰撞集</translation>
    </message>
    <message>
        <source>Emphasize</source>
        <translation>突出显示</translation>
    </message>
    <message>
        <source>Emphasize model in collision set</source>
        <translation>突出显示碰撞集中的模型</translation>
    </message>
    <message>
        <source>Collision on</source>
        <translation>碰撞检测开</translation>
    </message>
    <message>
        <source>Collision off</source>
        <translation>碰撞检测关</translation>
    </message>
    <message>
        <source>Collision on/off</source>
        <translation>碰撞检测开/关</translation>
    </message>
    <message>
        <source>Options</source>
        <translation>选项</translation>
    </message>
    <message>
        <source>Collision options</source>
        <translation>碰撞选项</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Clear collision messages</source>
        <translation>清除碰撞消息</translation>
    </message>
    <message>
        <source>Collision Set Name</source>
        <translation>碰撞集名称</translation>
    </message>
    <message>
        <source>Part Collide</source>
        <translation>碰撞零件</translation>
    </message>
    <message>
        <source>With Part</source>
        <translation>与零件</translation>
    </message>
</context>
<context>
    <name>EditObjectStyle</name>
    <message>
        <source>Yes</source>
        <translation>是</translation>
    </message>
    <message>
        <source>No</source>
        <translation>否</translation>
    </message>
    <message>
        <source>Frame Style</source>
        <translation>框架样式</translation>
    </message>
    <message>
        <source>Reset to Default Settings</source>
        <translation>恢复默认设置</translation>
    </message>
    <message>
        <source>Path Style</source>
        <translation>路径样式</translation>
    </message>
    <message>
        <source>Draw Paths: </source>
        <translation>绘制路径：</translation>
    </message>
    <message>
        <source>Draw Path Arrow: </source>
        <translation>绘制路径箭头：</translation>
    </message>
    <message>
        <source>Draw Only Z-Axis for Target: </source>
        <translation>目标仅绘制 Z 轴：</translation>
    </message>
    <message>
        <source>Draw Targets: </source>
        <translation>绘制目标：</translation>
    </message>
    <message>
        <source>Path Arrow Size Level</source>
        <translation>路径箭头大小级别</translation>
    </message>
    <message>
        <source>Handle Style</source>
        <translation>手柄样式</translation>
    </message>
    <message>
        <source>Handle Scale: </source>
        <translation>手柄缩放：</translation>
    </message>
</context>
<context>
    <name>GraphicsOptionPage</name>
    <message>
        <source>Floor Normal Direction</source>
        <translation>地面法线方向</translation>
    </message>
    <message>
        <source>Show Frame Time</source>
        <translation>显示帧时间</translation>
    </message>
</context>
<context>
    <name>GraphicsPane</name>
    <message>
        <source>Viewpoints</source>
        <translation>视点</translation>
    </message>
    <message>
        <source>Move to Viewpoint</source>
        <translation>移到视点</translation>
    </message>
    <message>
        <source>Update Viewpoint</source>
        <translation>更新视点</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>GraphicsSettingPane</name>
    <message>
        <source>Graphics Settings</source>
        <translation>图形设置</translation>
    </message>
</context>
<context>
    <name>GraphicsStatisticsPane</name>
    <message>
        <source>Graphics Statistics</source>
        <translation>图形统计</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Bodies</source>
        <translation>实体</translation>
    </message>
    <message>
        <source>Faces</source>
        <translation>面</translation>
    </message>
    <message>
        <source>Triangles</source>
        <translation>三角形</translation>
    </message>
    <message>
        <source>Vertices</source>
        <translation>顶点</translation>
    </message>
</context>
<context>
    <name>LightSettingPane</name>
    <message>
        <source>Ambient</source>
        <translation>环境光</translation>
    </message>
    <message>
        <source>Light</source>
        <translation>灯光</translation>
    </message>
    <message>
        <source>On</source>
        <translation>开</translation>
    </message>
    <message>
        <source>Diffuse</source>
        <translation>漫反射</translation>
    </message>
    <message>
        <source>Specular</source>
        <translation>镜面反射</translation>
    </message>
    <message>
        <source>Direction</source>
        <translation>方向</translation>
    </message>
</context>
<context>
    <name>MechanismMaterialPane</name>
    <message>
        <source>The shader of this material does not draw with this parameter</source>
        <translation>此材质的着色器不使用该参数绘制</translation>
    </message>
    <message>
        <source>Material</source>
        <translation>材质</translation>
    </message>
    <message>
        <source>Base Color</source>
        <translation>基础颜色</translation>
    </message>
    <message>
        <source>Emissive</source>
        <translation>自发光</translation>
    </message>
    <message>
        <source>Roughness</source>
        <translation>粗糙度</translation>
    </message>
    <message>
        <source>Metallic</source>
        <translation>金属度</translation>
    </message>
    <message>
        <source>Alpha</source>
        <translation>透明度</translation>
    </message>
    <message>
        <source>Light Ratio</source>
        <translation>光照比例</translation>
    </message>
    <message>
        <source>HDR</source>
        <translation>HDR</translation>
    </message>
    <message>
        <source>Exposure</source>
        <translation>曝光</translation>
    </message>
</context>
<context>
    <name>SetDisplayModePane</name>
    <message>
        <source>Display Style</source>
        <translation>显示样式</translation>
    </message>
    <message>
        <source>Shading</source>
        <translation>着色</translation>
    </message>
    <message>
        <source>Shading with Wire Frame</source>
        <translation>着色并显示线框</translation>
    </message>
    <message>
        <source>Wire Frame</source>
        <translation>线框</translation>
    </message>
    <message>
        <source>Triangulation</source>
        <translation>三角剖分</translation>
    </message>
</context>
<context>
    <name>SetProjectionPane</name>
    <message>
        <source>Projection</source>
        <translation>投影</translation>
    </message>
    <message>
        <source>Perspective</source>
        <translation>透视</translation>
    </message>
</context>
<context>
    <name>plugin::graphics::CollisionMessageModel</name>
    <message>
        <source>Part</source>
        <translation>零件</translation>
    </message>
    <message>
        <source> with Part</source>
        <translation> 与零件</translation>
    </message>
</context>
<context>
    <name>plugin::graphics::GraphicsAddon</name>
    <message>
        <source>Graphics</source>
        <translation>图形</translation>
    </message>
    <message>
        <source>Collision Viewer</source>
        <translation>碰撞查看器</translation>
    </message>
    <message>
        <source>Graphics Options</source>
        <translation>图形选项</translation>
    </message>
</context>
<context>
    <name>plugin::graphics::LightModel</name>
    <message>
        <source>Light Setting</source>
        <translation>灯光设置</translation>
    </message>
</context>
<context>
    <name>plugin::graphics::MechanismMaterialModel</name>
    <message>
        <source>Mechanism Material</source>
        <translation>机构材质</translation>
    </message>
</context>
</TS>
