<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="ru_RU">
<context>
    <name>NamesFile</name>
    <message numerus="yes">
        <source>Строка %1 длиннее %n символов.</source>
        <translation>
            <numerusform>Строка %1 длиннее %n символа.</numerusform>
            <numerusform>Строка %1 длиннее %n символов.</numerusform>
            <numerusform>Строка %1 длиннее %n символов.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Rename</name>
    <message numerus="yes">
        <source>Имя длиннее %n байт</source>
        <translation>
            <numerusform>Имя длиннее %n байта</numerusform>
            <numerusform>Имя длиннее %n байт</numerusform>
            <numerusform>Имя длиннее %n байт</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>в %n папках</source>
        <translation>
            <numerusform>в %n папке</numerusform>
            <numerusform>в %n папках</numerusform>
            <numerusform>в %n папках</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Replace</name>
    <message numerus="yes">
        <source>После замены строка %1 стала бы длиннее %n символов. Ничего не изменено.</source>
        <translation>
            <numerusform>После замены строка %1 стала бы длиннее %n символа. Ничего не изменено.</numerusform>
            <numerusform>После замены строка %1 стала бы длиннее %n символов. Ничего не изменено.</numerusform>
            <numerusform>После замены строка %1 стала бы длиннее %n символов. Ничего не изменено.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Tags</name>
    <message numerus="yes">
        <source>У %n файлов нет тэга ID3v1 — их строки «Artist - Title».</source>
        <translation>
            <numerusform>У %n файла нет тэга ID3v1 — его строка «Artist - Title».</numerusform>
            <numerusform>У %n файлов нет тэга ID3v1 — их строки «Artist - Title».</numerusform>
            <numerusform>У %n файлов нет тэга ID3v1 — их строки «Artist - Title».</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> У %n из них есть тэги ID3v2 или APE — их прочтёт «Загрузить имена по шаблону тэгов…» (Ctrl+Shift+T).</source>
        <translation>
            <numerusform> У %n из них есть тэги ID3v2 или APE — их прочтёт «Загрузить имена по шаблону тэгов…» (Ctrl+Shift+T).</numerusform>
            <numerusform> У %n из них есть тэги ID3v2 или APE — их прочтёт «Загрузить имена по шаблону тэгов…» (Ctrl+Shift+T).</numerusform>
            <numerusform> У %n из них есть тэги ID3v2 или APE — их прочтёт «Загрузить имена по шаблону тэгов…» (Ctrl+Shift+T).</numerusform>
        </translation>
    </message>
</context>
</TS>
