<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plugin::home::HomeAddon</name>
    <message>
        <source>Home</source>
        <translation>基本</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
</context>
<context>
    <name>plugin::home::ImportToolModel</name>
    <message>
        <source>Import Tool</source>
        <translation>导入工具</translation>
    </message>
</context>
<context>
    <name>plugin::home::ImportSysTrackModel</name>
    <message>
        <source>Import Device</source>
        <translation>导入设备</translation>
    </message>
</context>
<context>
    <name>plugin::home::ImportPositionerModel</name>
    <message>
        <source>Import Positioner</source>
        <translation>导入变位机</translation>
    </message>
</context>
<context>
    <name>ImportManipulatorPane</name>
    <message>
        <source>Import Manipulator</source>
        <translation>导入机器人</translation>
    </message>
    <message>
        <source>Import</source>
        <translation>导入</translation>
    </message>
</context>
</TS>
