<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plugin::smart::Attacher</name>
    <message>
        <source>Attaches an object</source>
        <translation>安装一个对象</translation>
    </message>
    <message>
        <source>Attachment parent</source>
        <translation>安装的父对象</translation>
    </message>
    <message>
        <source>Attachment child</source>
        <translation>安装的子对象</translation>
    </message>
    <message>
        <source>Set to true to move the child to the parent&apos;s frame</source>
        <translation>设为 true 时把子对象移到父对象的坐标系</translation>
    </message>
    <message>
        <source>If mount is true, specify the mount position in the parent&apos;s frame</source>
        <translation>Mount 为 true 时，指定在父对象坐标系中的安装位置</translation>
    </message>
    <message>
        <source>If mount is true, specify the mount orientation in the parent&apos;s frame</source>
        <translation>Mount 为 true 时，指定在父对象坐标系中的安装方向</translation>
    </message>
    <message>
        <source>Set to high (1) to create the attachment</source>
        <translation>设为高 (1) 时创建安装</translation>
    </message>
    <message>
        <source>Output an impulse when the operation is completed</source>
        <translation>操作完成时输出一个脉冲</translation>
    </message>
</context>
<context>
    <name>plugin::smart::Detacher</name>
    <message>
        <source>Detaches an attached object</source>
        <translation>拆除一个已安装的对象</translation>
    </message>
    <message>
        <source>The attached object</source>
        <translation>已安装的对象</translation>
    </message>
    <message>
        <source>If false, the attached object is returned to the original position</source>
        <translation>为 false 时，已安装的对象回到原来的位置</translation>
    </message>
    <message>
        <source>Set to high (1) to remove the attachment</source>
        <translation>设为高 (1) 时拆除安装</translation>
    </message>
    <message>
        <source>Output an impulse when the operation is completed</source>
        <translation>操作完成时输出一个脉冲</translation>
    </message>
</context>
<context>
    <name>plugin::smart::UserComponent</name>
    <message>
        <source>A component composed of others</source>
        <translation>由其他组件组成的组件</translation>
    </message>
</context>
<context>
    <name>EditSmartComponentPane</name>
    <message>
        <source>Smart Component editor</source>
        <translation>Smart 组件编辑器</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Create %1</source>
        <translation>创建 %1</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <translation>删除 %1</translation>
    </message>
</context>
</TS>
