<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>plugin::exporter::ExporterAddon</name>
    <message>
        <source>Exporter</source>
        <translation>导出</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>导出失败：%1</translation>
    </message>
</context>
<context>
    <name>ExporterConfig</name>
    <message>
        <source>File name cannot be empty, please input!</source>
        <translation>文件名不能为空，请输入！</translation>
    </message>
    <message>
        <source>Path cannot be empty, please input!</source>
        <translation>路径不能为空，请输入！</translation>
    </message>
    <message>
        <source>The file already exists. Are you sure you want to replace it?</source>
        <translation>文件已存在。确定要替换吗？</translation>
    </message>
    <message>
        <source>The folder name is invalid!</source>
        <translation>文件夹名称无效！</translation>
    </message>
    <message>
        <source>Code export settings: </source>
        <translation>代码导出设置：</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名称</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>同步</translation>
    </message>
    <message>
        <source>Target Var</source>
        <translation>目标变量</translation>
    </message>
    <message>
        <source>Generate New Files</source>
        <translation>生成新文件</translation>
    </message>
    <message>
        <source>File Name</source>
        <translation>文件名</translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation>保存路径</translation>
    </message>
    <message>
        <source>Browse</source>
        <translation>浏览</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Export failed: %1</source>
        <translation>导出失败：%1</translation>
    </message>
    <message>
        <source>Generate New Files is off: the program is printed to the standard output, no file is written</source>
        <translation>未勾选“生成新文件”：程序打印到标准输出，不写入文件</translation>
    </message>
</context>
</TS>
