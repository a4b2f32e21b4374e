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
</TS>
