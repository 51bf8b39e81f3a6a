<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>BatchProgress</name>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Обработано файлов: %1 из %2</source>
        <translation>Files done: %1 of %2</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>неизвестный параметр «%1»</source>
        <translation>unknown option &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Подробнее: kolvane --help</source>
        <translation>More: kolvane --help</translation>
    </message>
    <message>
        <source>открывается только первая папка, остальное не учтено: %1</source>
        <translation>only the first folder is opened, the rest is left out: %1</translation>
    </message>
    <message>
        <source>нет такого файла или папки: %1</source>
        <translation>no such file or folder: %1</translation>
    </message>
    <message>
        <source>Использование: %1 [параметры] [папка | файл]
Групповое переименование файлов MP3 одной папки.

Параметры:
  -r, --subfolders  Показать файлы и всех вложенных папок.
  -h, --help        Показать эту справку.
  -v, --version     Показать версию программы.

Аргументы:
  папка | файл      Папка, которую открыть, или файл MP3, чью папку открыть.
</source>
        <translation>Usage: %1 [options] [folder | file]
Renames the MP3 files of one folder in one batch.

Options:
  -r, --subfolders  Show the files of every folder below it too.
  -h, --help        Show this help.
  -v, --version     Show the program&apos;s version.

Arguments:
  folder | file     The folder to open, or an MP3 file whose folder to open.
</translation>
    </message>
</context>
<context>
    <name>Commands</name>
    <message>
        <source>имена из тэгов ID3v1: «исполнитель - название»</source>
        <translation>names from the ID3v1 tags: &quot;artist - title&quot;</translation>
    </message>
    <message>
        <source>ШАБЛОН</source>
        <translation>PATTERN</translation>
    </message>
    <message>
        <source>имена — нынешние имена файлов</source>
        <translation>names: the files&apos; present names</translation>
    </message>
    <message>
        <source>ФАЙЛ</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>имена из текстового файла, по одному в строке (&quot;-&quot;: из стандартного ввода)</source>
        <translation>names from a text file, one a line (&quot;-&quot;: from standard input)</translation>
    </message>
    <message>
        <source>номер строки и &quot; - &quot; перед каждым именем (01 - …)</source>
        <translation>the line&apos;s number and &quot; - &quot; before every name (01 - …)</translation>
    </message>
    <message>
        <source>расширение после каждого имени: .mp3, с --audio — расширение его файла</source>
        <translation>an extension after every name: .mp3; with --audio, that of its file</translation>
    </message>
    <message>
        <source>ТЕКСТ</source>
        <translation>TEXT</translation>
    </message>
    <message>
        <source>найти ТЕКСТ в каждом имени и заменить тем, что дано в --replace-with после него</source>
        <translation>find TEXT in every name and put what --replace-with after it gives in its place</translation>
    </message>
    <message>
        <source>ВСЕ ПРОПИСНЫЕ</source>
        <translation>ALL CAPITALS</translation>
    </message>
    <message>
        <source>все строчные</source>
        <translation>all small letters</translation>
    </message>
    <message>
        <source>Как в предложении</source>
        <translation>As in a sentence</translation>
    </message>
    <message>
        <source>Каждое Слово С Заглавной</source>
        <translation>Every Word Capitalised</translation>
    </message>
    <message>
        <source>транслитерация: кириллица → латиница</source>
        <translation>transliteration: Cyrillic → Latin</translation>
    </message>
    <message>
        <source>убрать номер в начале имени (01 - , 01. , 1) …)</source>
        <translation>take away the number at the start of a name (01 - , 01. , 1) …)</translation>
    </message>
    <message>
        <source>поменять местами части «А - Б» у первого &quot; - &quot;</source>
        <translation>swap the parts &quot;A - B&quot; at the first &quot; - &quot;</translation>
    </message>
    <message>
        <source>имена по шаблону тэгов (ID3v2, APE, ID3v1, тэги формата), например &quot;{track} - {artist} - {title}&quot;; поля: {artist} {title} {album} {track} {disc} {year} {genre} {filename} {folder}</source>
        <translation>names by a pattern of tag fields (ID3v2, APE, ID3v1, the format&apos;s own tags), such as &quot;{track} - {artist} - {title}&quot;; fields: {artist} {title} {album} {track} {disc} {year} {genre} {filename} {folder}</translation>
    </message>
</context>
<context>
    <name>Console</name>
    <message>
        <source>--replace-with ТЕКСТ</source>
        <translation>--replace-with TEXT</translation>
    </message>
    <message>
        <source>чем заменить найденное (после каждого --find)</source>
        <translation>what to put in place of what was found (after each --find)</translation>
    </message>
    <message>
        <source>--find — регулярное выражение (PCRE2), в замене \1…\9 и \0</source>
        <translation>--find is a regular expression (PCRE2); \1…\9 and \0 in the replacement</translation>
    </message>
    <message>
        <source>--find без учёта регистра букв</source>
        <translation>--find without regard to letter case</translation>
    </message>
    <message>
        <source>все звуковые файлы папки, а не только MP3</source>
        <translation>every sound file of the folder, not MP3 alone</translation>
    </message>
    <message>
        <source>--code-page КОДИРОВКА</source>
        <translation>--code-page CODEPAGE</translation>
    </message>
    <message>
        <source>8-битный текст тэгов и имён: auto (по умолчанию: определить), windows-1251, koi8-r, cp866, windows-1252, windows-1250</source>
        <translation>8-bit text of tags and names: auto (the default: detected), windows-1251, koi8-r, cp866, windows-1252, windows-1250</translation>
    </message>
    <message>
        <source>переименовать (отменить, вернуть), не спрашивая</source>
        <translation>rename (undo, recover) without asking</translation>
    </message>
    <message>
        <source>только показать, что было бы сделано</source>
        <translation>only show what would be done</translation>
    </message>
    <message>
        <source>план и итог одним документом JSON (rename, history)</source>
        <translation>the plan and the outcome as one JSON document (rename, history)</translation>
    </message>
    <message>
        <source>recover: оставить файлы прерванных переименований как есть</source>
        <translation>recover: keep the files of interrupted renames as they are</translation>
    </message>
    <message>
        <source>Использование:</source>
        <translation>Usage:</translation>
    </message>
    <message>
        <source>  kolvane-cli rename [параметры] ПАПКА   построить новые имена по шагам и переименовать файлы</source>
        <translation>  kolvane-cli rename [options] FOLDER   build the new names step by step and rename the files</translation>
    </message>
    <message>
        <source>  kolvane-cli history [--json]            переименования из журнала</source>
        <translation>  kolvane-cli history [--json]          the renames of the journal</translation>
    </message>
    <message>
        <source>  kolvane-cli undo [ПАКЕТ]                вернуть прежние имена последнему (или данному) переименованию</source>
        <translation>  kolvane-cli undo [BATCH]              give the files of the last rename (or of the one given) their old names back</translation>
    </message>
    <message>
        <source>  kolvane-cli recover                     завершить переименования, прерванные сбоем</source>
        <translation>  kolvane-cli recover                   settle the renames a crash cut short</translation>
    </message>
    <message>
        <source>Групповое переименование музыкальных файлов одной папки. Журнал и отмена — общие с окном Kolvane.</source>
        <translation>Renames the music files of one folder in one batch. The journal and the undo are those of the Kolvane window.</translation>
    </message>
    <message>
        <source>Шаги имён, в том порядке, в каком даны:</source>
        <translation>Steps of the names, in the order given:</translation>
    </message>
    <message>
        <source>Список файлов:</source>
        <translation>The file list:</translation>
    </message>
    <message>
        <source>Переименование:</source>
        <translation>Renaming:</translation>
    </message>
    <message>
        <source>Общие:</source>
        <translation>General:</translation>
    </message>
    <message>
        <source>Коды выхода: 0 — всё сделано; 1 — часть пар не переименована; 2 — неверные параметры; 3 — нечего делать; 4 — ничего не переименовано из-за проверок или ошибки; 5 — не подтверждено; 6 — прервано сигналом; 7 — журнал не записан.</source>
        <translation>Exit status: 0 all done; 1 some pairs not renamed; 2 wrong usage; 3 nothing to do; 4 nothing renamed because of the checks or an error; 5 not confirmed; 6 interrupted by a signal; 7 the journal not written.</translation>
    </message>
    <message>
        <source>Обработано</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Подробнее: kolvane-cli --help</source>
        <translation>More: kolvane-cli --help</translation>
    </message>
    <message>
        <source>не дана команда (rename, history, undo, recover)</source>
        <translation>no command given (rename, history, undo, recover)</translation>
    </message>
    <message>
        <source>неизвестная команда «%1»</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>неизвестный параметр «%1»</source>
        <translation>unknown option &quot;%1&quot;</translation>
    </message>
    <message>
        <source>параметр «%1» не для команды %2</source>
        <translation>the option &quot;%1&quot; is not for the command %2</translation>
    </message>
    <message>
        <source>параметру «%1» нужно значение</source>
        <translation>the option &quot;%1&quot; needs a value</translation>
    </message>
    <message>
        <source>параметр «%1» не берёт значения</source>
        <translation>the option &quot;%1&quot; takes no value</translation>
    </message>
    <message>
        <source>%1: нет значения «%2»; есть: %3</source>
        <translation>%1: no value &quot;%2&quot;; there are: %3</translation>
    </message>
    <message>
        <source>не дана папка</source>
        <translation>no folder given</translation>
    </message>
    <message>
        <source>лишний аргумент «%1»</source>
        <translation>an argument too many: &quot;%1&quot;</translation>
    </message>
    <message>
        <source>не дано ни одного шага имён: --tags, --id3v1, --file-names или --names-file</source>
        <translation>no step of the names given: --tags, --id3v1, --file-names or --names-file</translation>
    </message>
    <message>
        <source>за --find «%1» нет --replace-with</source>
        <translation>no --replace-with after --find &quot;%1&quot;</translation>
    </message>
    <message>
        <source>перед --replace-with нет --find</source>
        <translation>no --find before --replace-with</translation>
    </message>
    <message>
        <source>--find: искать пустой текст нельзя</source>
        <translation>--find: an empty text cannot be looked for</translation>
    </message>
    <message>
        <source>--names-file -: стандартный ввод читается только один раз</source>
        <translation>--names-file -: standard input is read only once</translation>
    </message>
    <message>
        <source>--yes и --dry-run вместе не бывают</source>
        <translation>--yes and --dry-run do not go together</translation>
    </message>
    <message>
        <source>--yes и --keep вместе не бывают</source>
        <translation>--yes and --keep do not go together</translation>
    </message>
    <message>
        <source>--tags «%1»: %2</source>
        <translation>--tags &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>--find «%1»: %2</source>
        <translation>--find &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Новое имя получат файлов: %1 из %2; без изменений: %3; отказано: %4.</source>
        <translation>Files that get a new name: %1 of %2; unchanged: %3; refused: %4.</translation>
    </message>
    <message>
        <source>Нечего переименовывать: в папке нет файлов.</source>
        <translation>Nothing to rename: the folder has no files.</translation>
    </message>
    <message>
        <source>Нечего переименовывать: все новые имена совпадают с нынешними.</source>
        <translation>Nothing to rename: every new name is the present one.</translation>
    </message>
    <message>
        <source>Переименовать? [y/N] </source>
        <translation>Rename? [y/N] </translation>
    </message>
    <message>
        <source>Пробный прогон: ничего не переименовано.</source>
        <translation>Dry run: nothing renamed.</translation>
    </message>
    <message>
        <source>Ничего не переименовано.</source>
        <translation>Nothing renamed.</translation>
    </message>
    <message>
        <source>Ничего не переименовано: спросить некого, стандартный ввод — не терминал. Чтобы переименовать без вопроса, дайте --yes.</source>
        <translation>Nothing renamed: there is nobody to ask, standard input is not a terminal. To rename without a question, give --yes.</translation>
    </message>
    <message>
        <source>Ничего не переименовано: с --json вопрос не задаётся, нужен --yes.</source>
        <translation>Nothing renamed: with --json no question is asked, --yes is needed.</translation>
    </message>
    <message>
        <source>Переименовано файлов: %1 из %2.</source>
        <translation>Files renamed: %1 of %2.</translation>
    </message>
    <message>
        <source>Не переименованы: %1</source>
        <translation>Not renamed: %1</translation>
    </message>
    <message>
        <source>Прервано (%1): переименовано файлов %2 из %3, журнал закрыт.</source>
        <translation>Interrupted (%1): renamed %2 of %3 files, the journal closed.</translation>
    </message>
    <message>
        <source>Отменить: %1</source>
        <translation>To undo: %1</translation>
    </message>
    <message>
        <source>Чтение тэгов</source>
        <translation>Reading tags</translation>
    </message>
    <message>
        <source>Переименование</source>
        <translation>Renaming</translation>
    </message>
    <message>
        <source>[y/N] </source>
        <translation>[y/N] </translation>
    </message>
    <message>
        <source>Повторить? [y/N] </source>
        <translation>Try again? [y/N] </translation>
    </message>
    <message>
        <source>Не сделано: спросить некого, стандартный ввод — не терминал; дайте --yes.</source>
        <translation>Not done: there is nobody to ask, standard input is not a terminal; give --yes.</translation>
    </message>
    <message>
        <source>Стандартный ввод — не терминал: дайте --yes, чтобы вернуть файлам прерванных переименований прежние имена, или --keep, чтобы оставить их как есть.</source>
        <translation>Standard input is not a terminal: give --yes to give the files of interrupted renames their old names back, or --keep to keep them as they are.</translation>
    </message>
    <message>
        <source>Отменять нечего.</source>
        <translation>Nothing to undo.</translation>
    </message>
    <message>
        <source>Прерванных переименований нет.</source>
        <translation>No interrupted renames.</translation>
    </message>
    <message>
        <source>В журнале нет переименований.</source>
        <translation>The journal holds no renames.</translation>
    </message>
    <message>
        <source>идёт</source>
        <translation>running</translation>
    </message>
    <message>
        <source>прервано</source>
        <translation>interrupted</translation>
    </message>
    <message>
        <source>завершено</source>
        <translation>finished</translation>
    </message>
    <message>
        <source>отменяется</source>
        <translation>undoing</translation>
    </message>
    <message>
        <source>отмена прервана</source>
        <translation>undo interrupted</translation>
    </message>
    <message>
        <source>отменено</source>
        <translation>undone</translation>
    </message>
    <message>
        <source>%1 из %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>в журнале нет переименования «%1»</source>
        <translation>the journal holds no rename &quot;%1&quot;</translation>
    </message>
    <message>
        <source>«%1» — начало нескольких переименований; дайте больше</source>
        <translation>&quot;%1&quot; starts several renames; give more of it</translation>
    </message>
    <message>
        <source>стандартный ввод</source>
        <translation>standard input</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>показать эту справку</source>
        <translation>show this help</translation>
    </message>
    <message>
        <source>показать версию программы</source>
        <translation>show the program&apos;s version</translation>
    </message>
    <message>
        <source>и файлы всех её вложенных папок, каждый переименовывается в своей папке</source>
        <translation>and the files of every folder below it, each renamed in its own folder</translation>
    </message>
    <message>
        <source>неизвестное поле «%1»; поля: {artist} {title} {album} {track} {disc} {year} {genre} {filename} {folder}</source>
        <translation>unknown field &quot;%1&quot;; the fields: {artist} {title} {album} {track} {disc} {year} {genre} {filename} {folder}</translation>
    </message>
    <message>
        <source>Папок, где файлы получат новое имя: %1.</source>
        <translation>Folders where files get a new name: %1.</translation>
    </message>
</context>
<context>
    <name>DriveSelector</name>
    <message>
        <source>— не отвечает</source>
        <translation>— not answering</translation>
    </message>
</context>
<context>
    <name>FileKindsMenu</name>
    <message>
        <source>Выбранные файлы</source>
        <translation>Selected files</translation>
    </message>
    <message>
        <source>Выбранные файлы (все звуковые)</source>
        <translation>Selected files (all sound files)</translation>
    </message>
    <message>
        <source>Выбранные файлы (с вложенными папками)</source>
        <translation>Selected files (with subfolders)</translation>
    </message>
    <message>
        <source>Звуковые файлы (с вложенными папками)</source>
        <translation>Sound files (with subfolders)</translation>
    </message>
</context>
<context>
    <name>Folders</name>
    <message>
        <source>Не могу открыть папку «%1».</source>
        <translation>Cannot open the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Нет такого файла или папки: «%1».</source>
        <translation>No such file or folder: &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Открыта папка «%1».</source>
        <translation>The folder &quot;%1&quot; is open.</translation>
    </message>
    <message>
        <source>Папка «%1»: %2</source>
        <translation>Folder &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>появилось %1</source>
        <translation>%1 appeared</translation>
    </message>
    <message>
        <source>пропало %1</source>
        <translation>%1 went</translation>
    </message>
    <message>
        <source>переименовано другой программой %1</source>
        <translation>%1 renamed by another program</translation>
    </message>
    <message>
        <source>Папка изменилась, список файлов обновлён: %1.</source>
        <translation>The folder changed, the file list is updated: %1.</translation>
    </message>
    <message>
        <source>, </source>
        <comment>between the parts of what changed in a folder</comment>
        <translation>, </translation>
    </message>
    <message>
        <source> Имена не тронуты: их было не столько, сколько файлов.</source>
        <translation> The names are left as they were: there were not as many as files.</translation>
    </message>
    <message>
        <source>Список файлов не изменился.</source>
        <translation>The file list has not changed.</translation>
    </message>
    <message>
        <source>Не удалось прочитать папок: %1</source>
        <translation>Folders that could not be read: %1</translation>
    </message>
    <message>
        <source>Вложенных папок больше %1: изменения в остальных список покажет по F5.</source>
        <translation>More than %1 subfolders: the list shows changes in the others on F5.</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>Не могу записать журнал переименования.</source>
        <translation>Cannot write the rename journal.</translation>
    </message>
    <message>
        <source>Не могу прочитать журнал переименования.</source>
        <translation>Cannot read the rename journal.</translation>
    </message>
    <message>
        <source>Не могу прочитать журнал переименования, он пропущен.</source>
        <translation>Cannot read a rename journal; it is skipped.</translation>
    </message>
    <message>
        <source>Не могу создать папку «%1».</source>
        <translation>Cannot create the folder &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Журнал переименования повреждён: %1</source>
        <translation>The rename journal is damaged: %1</translation>
    </message>
    <message>
        <source>Не могу прочитать журналы переименования: %1. Они пропущены, по ним ничего не переименовано.</source>
        <translation>Cannot read rename journals: %1. They are skipped; nothing was renamed by them.</translation>
    </message>
    <message>
        <source>Вместо папки «%1» — символическая ссылка.</source>
        <translation>In place of the folder &quot;%1&quot; there is a symbolic link.</translation>
    </message>
    <message>
        <source>Папка «%1» принадлежит другому пользователю.</source>
        <translation>The folder &quot;%1&quot; belongs to another user.</translation>
    </message>
    <message>
        <source>Папку «%1» могут изменять другие пользователи, и закрыть её для них не удалось.</source>
        <translation>Other users can change the folder &quot;%1&quot;, and it could not be closed to them.</translation>
    </message>
    <message>
        <source>Вместо файла «%1» — символическая ссылка.</source>
        <translation>In place of the file &quot;%1&quot; there is a symbolic link.</translation>
    </message>
    <message>
        <source>Файл «%1» принадлежит другому пользователю.</source>
        <translation>The file &quot;%1&quot; belongs to another user.</translation>
    </message>
    <message>
        <source>Файл «%1» могут изменять другие пользователи.</source>
        <translation>Other users can change the file &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Не могу прочитать журналы переименования. Отмена и восстановление переименований недоступны.</source>
        <translation>Cannot read the rename journals. Undo and recovery of renames are not available.</translation>
    </message>
</context>
<context>
    <name>NamesFile</name>
    <message>
        <source>Текстовый файл *.txt</source>
        <translation>Text file *.txt</translation>
    </message>
    <message>
        <source>Не могу прочитать файл &quot;%1&quot;:
%2</source>
        <translation>Cannot read the file &quot;%1&quot;:
%2</translation>
    </message>
    <message>
        <source>Это не обычный файл, а папка.</source>
        <translation>This is not a regular file but a folder.</translation>
    </message>
    <message>
        <source>Это не обычный файл, а именованный канал.</source>
        <translation>This is not a regular file but a named pipe.</translation>
    </message>
    <message>
        <source>Это не обычный файл, а устройство.</source>
        <translation>This is not a regular file but a device.</translation>
    </message>
    <message>
        <source>Это не обычный файл, а сокет.</source>
        <translation>This is not a regular file but a socket.</translation>
    </message>
    <message>
        <source>Файл больше %1 МБ: список имён не бывает таким длинным.</source>
        <translation>The file is larger than %1 MB: no list of names is that long.</translation>
    </message>
    <message>
        <source>В файле есть нулевые символы: это не текст.</source>
        <translation>The file holds null characters: it is not text.</translation>
    </message>
    <message numerus="yes">
        <source>Строка %1 длиннее %n символов.</source>
        <translation>
            <numerusform>Line %1 is longer than %n character.</numerusform>
            <numerusform>Line %1 is longer than %n characters.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PairListModel</name>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Новое имя</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>Почему не получит новое имя</source>
        <translation>Why it will not get the new name</translation>
    </message>
</context>
<context>
    <name>Pattern</name>
    <message>
        <source>Неизвестное поле «%1». Поля вставляют кнопки ниже.</source>
        <translation>Unknown field &quot;%1&quot;. The buttons below insert the fields.</translation>
    </message>
    <message>
        <source>Скобка «{» в позиции %1 не закрыта.</source>
        <translation>The brace &quot;{&quot; at position %1 is not closed.</translation>
    </message>
    <message>
        <source>Скобка «}» в позиции %1 ничего не закрывает.</source>
        <translation>The brace &quot;}&quot; at position %1 closes nothing.</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Kolvane: непредвиденная ошибка, программа завершается: %1</source>
        <translation>Kolvane: unexpected error, the program ends: %1</translation>
    </message>
    <message>
        <source>внутренняя ошибка без описания</source>
        <translation>internal error without a description</translation>
    </message>
    <message>
        <source>исключение неизвестного вида</source>
        <translation>exception of an unknown kind</translation>
    </message>
    <message>
        <source>Kolvane: неустранимая ошибка, программа завершается: %1</source>
        <translation>Kolvane: fatal error, the program ends: %1</translation>
    </message>
    <message>
        <source>Kolvane: потеряна связь с экраном, программа завершается.</source>
        <translation>Kolvane: the connection to the display is lost, the program ends.</translation>
    </message>
    <message>
        <source>Kolvane: программа завершается, не закончив работу.</source>
        <translation>Kolvane: the program ends before finishing its work.</translation>
    </message>
    <message>
        <source>Kolvane: получен сигнал %1, программа завершается.</source>
        <translation>Kolvane: received signal %1, the program ends.</translation>
    </message>
    <message>
        <source>Kolvane: аварийное завершение (сигнал %1).</source>
        <translation>Kolvane: crashed (signal %1).</translation>
    </message>
    <message>
        <source>Kolvane: ошибка при обработке события: %1</source>
        <translation>Kolvane: error while handling an event: %1</translation>
    </message>
</context>
<context>
    <name>Rename</name>
    <message>
        <source>Вы уверены, что хотите выполнить переименование?</source>
        <translation>Are you sure you want to rename the files?</translation>
    </message>
    <message>
        <source>Количество имен не соответствует
количеству файлов!</source>
        <translation>The number of names does not match
the number of files!</translation>
    </message>
    <message>
        <source>Для некоторых файлов не указано имен!</source>
        <translation>Some files have no name given!</translation>
    </message>
    <message>
        <source>Имена файлов повторяются!</source>
        <translation>File names repeat!</translation>
    </message>
    <message>
        <source>Не могу переименовать файл!</source>
        <translation>Cannot rename the file!</translation>
    </message>
    <message>
        <source>Строка %1</source>
        <translation>Line %1</translation>
    </message>
    <message>
        <source>Строки %1 и %2: «%3»</source>
        <translation>Lines %1 and %2: &quot;%3&quot;</translation>
    </message>
    <message>
        <source>Не показывать остальные ошибки этого переименования</source>
        <translation>Do not show the other errors of this rename</translation>
    </message>
    <message>
        <source>Не получат новое имя: %1</source>
        <translation>Will not get a new name: %1</translation>
    </message>
    <message>
        <source>Переименование успешно завершено!</source>
        <translation>Renaming finished successfully!</translation>
    </message>
    <message>
        <source>Переименование завершено с ошибками. Переименовано файлов: %1 из %2.</source>
        <translation>Renaming finished with errors. Files renamed: %1 of %2.</translation>
    </message>
    <message>
        <source>Переименование остановлено. Переименовано файлов: %1 из %2.</source>
        <translation>Renaming stopped. Files renamed: %1 of %2.</translation>
    </message>
    <message>
        <source>Не могу записать журнал переименования. Переименование не начато.</source>
        <translation>Cannot write the rename journal. Renaming has not started.</translation>
    </message>
    <message>
        <source>Имя файла не может быть «.» или «..» и не может содержать знаки «/», «\» и нулевой символ</source>
        <translation>A file name cannot be &quot;.&quot; or &quot;..&quot; and cannot hold the characters &quot;/&quot;, &quot;\&quot; or the null character</translation>
    </message>
    <message>
        <source>Под прежним именем больше нет обычного файла</source>
        <translation>There is no longer a regular file under the old name</translation>
    </message>
    <message>
        <source>Файловая система папки не допускает в имени файла управляющих символов, знаков &lt; &gt; : &quot; | ? * и точки или пробела в конце</source>
        <translation>The folder&apos;s file system does not allow control characters, the characters &lt; &gt; : &quot; | ? * or a dot or space at the end of a file name</translation>
    </message>
    <message numerus="yes">
        <source>Имя длиннее %n байт</source>
        <translation>
            <numerusform>The name is longer than %n byte</numerusform>
            <numerusform>The name is longer than %n bytes</numerusform>
        </translation>
    </message>
    <message>
        <source>Имя уже носит файл или папка, которые остаются на месте</source>
        <translation>A file or folder that stays as it is already has the name</translation>
    </message>
    <message>
        <source>Файловая система оставила прежнее написание букв</source>
        <translation>The file system kept the old letter case</translation>
    </message>
    <message>
        <source>%1; файл остался под именем «%2»</source>
        <translation>%1; the file was left under the name &quot;%2&quot;</translation>
    </message>
    <message>
        <source>Файл: %1
Новое имя: %2
Причина: %3</source>
        <translation>File: %1
New name: %2
Reason: %3</translation>
    </message>
    <message>
        <source>Папка: %1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>Имён: %1, файлов: %2.</source>
        <translation>Names: %1, files: %2.</translation>
    </message>
    <message>
        <source>Все имена совпадают с нынешними: ни один файл не получит нового имени.</source>
        <translation>Every name is the same as now: no file will get a new name.</translation>
    </message>
    <message>
        <source>Новое имя получат файлов: %1 из %2</source>
        <translation>Files to get a new name: %1 of %2</translation>
    </message>
    <message>
        <source>и ещё %1</source>
        <translation>and %1 more</translation>
    </message>
    <message>
        <source>Новых имён без окончания «.mp3»: %1. Такие файлы после переименования не будут видны в списке.</source>
        <translation>New names without the ending &quot;.mp3&quot;: %1. Such files will not be seen in the list after the rename.</translation>
    </message>
    <message>
        <source>Новых имён без расширения своего файла: %1. Такие файлы после переименования могут пропасть из списка.</source>
        <translation>New names without their file&apos;s extension: %1. Such files may leave the list after the rename.</translation>
    </message>
    <message>
        <source>Пустых имён: %1. С ними переименование не начнётся.</source>
        <translation>Empty names: %1. With them the rename will not start.</translation>
    </message>
    <message>
        <source>Под прежним именем теперь другой файл</source>
        <translation>Another file is now under the old name</translation>
    </message>
    <message>
        <source>%1; прежнее имя вернуть не удалось, осталось имя «%2»</source>
        <translation>%1; the old name could not be given back, the name &quot;%2&quot; stays</translation>
    </message>
    <message>
        <source>Переименование невозможно.</source>
        <translation>Renaming is not possible.</translation>
    </message>
    <message>
        <source>Папка недоступна для записи: %1.</source>
        <translation>The folder cannot be written to: %1.</translation>
    </message>
    <message>
        <source>Атрибуты папки запрещают изменения (chattr +i или +a)</source>
        <translation>The folder&apos;s attributes forbid changes (chattr +i or +a)</translation>
    </message>
    <message>
        <source>Ни один файл не получит нового имени: каждое переименование будет отклонено.</source>
        <translation>No file will get a new name: every rename would be refused.</translation>
    </message>
    <message>
        <source>Переименование прервано: ошибка касается всей папки. Переименовано файлов: %1 из %2, не опробовано: %3.</source>
        <translation>Renaming broke off: the error concerns the whole folder. Files renamed: %1 of %2, not tried: %3.</translation>
    </message>
    <message>
        <source>Не удалось другое переименование из тех, что обмениваются именами по кругу: файл сохранил прежнее имя</source>
        <translation>Another rename of the files that pass their names round failed: the file kept its old name</translation>
    </message>
    <message numerus="yes">
        <source>в %n папках</source>
        <translation>
            <numerusform>in %n folder</numerusform>
            <numerusform>in %n folders</numerusform>
        </translation>
    </message>
    <message>
        <source>Папка «%1», строки %2 и %3: «%4»</source>
        <translation>Folder &quot;%1&quot;, lines %2 and %3: &quot;%4&quot;</translation>
    </message>
    <message>
        <source>Папок, недоступных для записи: %1. Их файлы останутся как есть:</source>
        <translation>Folders that cannot be written to: %1. Their files stay as they are:</translation>
    </message>
    <message>
        <source>«%1»: %2</source>
        <translation>&quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Ни одна из папок недоступна для записи.</source>
        <translation>None of the folders can be written to.</translation>
    </message>
    <message>
        <source>Папка файла недоступна для записи</source>
        <translation>The file&apos;s folder cannot be written to</translation>
    </message>
    <message>
        <source>Переименование прервано в некоторых папках: ошибка касается всей папки, остальные папки переименованы. Переименовано файлов: %1 из %2, не опробовано: %3.</source>
        <translation>Renaming stopped in some folders: the error concerns the whole folder; the other folders were renamed. Files renamed: %1 of %2, not tried: %3.</translation>
    </message>
    <message>
        <source>Прерваны папки:
%1</source>
        <translation>Folders stopped:
%1</translation>
    </message>
</context>
<context>
    <name>Replace</name>
    <message>
        <source>Ошибка в выражении, позиция %1: %2</source>
        <translation>Error in the expression at position %1: %2</translation>
    </message>
    <message>
        <source>Выражение слишком сложное: поиск остановлен на строке %1. Ничего не изменено.</source>
        <translation>The expression is too complex: the search stopped at line %1. Nothing was changed.</translation>
    </message>
    <message>
        <source>Выражение слишком сложное: поиск идёт слишком долго и остановлен. Ничего не изменено.</source>
        <translation>The expression is too complex: the search took too long and was stopped. Nothing was changed.</translation>
    </message>
    <message numerus="yes">
        <source>После замены строка %1 стала бы длиннее %n символов. Ничего не изменено.</source>
        <translation>
            <numerusform>After the replacement line %1 would be longer than %n character. Nothing was changed.</numerusform>
            <numerusform>After the replacement line %1 would be longer than %n characters. Nothing was changed.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SystemErrors</name>
    <message>
        <source>Файл или папка с таким именем уже есть</source>
        <translation>A file or folder with this name already exists</translation>
    </message>
    <message>
        <source>Нет прав доступа</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Действие не разрешено</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Файловая система доступна только для чтения</source>
        <translation>The file system is read-only</translation>
    </message>
    <message>
        <source>На диске не осталось места</source>
        <translation>No space left on the disk</translation>
    </message>
    <message>
        <source>Превышена дисковая квота</source>
        <translation>Disk quota exceeded</translation>
    </message>
    <message>
        <source>Нет такого файла или папки</source>
        <translation>No such file or folder</translation>
    </message>
    <message>
        <source>Часть пути не является папкой</source>
        <translation>A part of the path is not a folder</translation>
    </message>
    <message>
        <source>Это папка</source>
        <translation>This is a folder</translation>
    </message>
    <message>
        <source>Слишком длинное имя</source>
        <translation>The name is too long</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Файл нельзя перенести на другую файловую систему</source>
        <translation>The file cannot be moved to another file system</translation>
    </message>
    <message>
        <source>Файл или устройство занято</source>
        <translation>The file or device is busy</translation>
    </message>
    <message>
        <source>Слишком много символических ссылок в пути</source>
        <translation>Too many symbolic links in the path</translation>
    </message>
    <message>
        <source>Недопустимое имя или действие</source>
        <translation>Invalid name or operation</translation>
    </message>
    <message>
        <source>Слишком много ссылок на файл или папку</source>
        <translation>Too many links to the file or folder</translation>
    </message>
</context>
<context>
    <name>TAboutDlg</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>© 2026 Разработчики Kolvane</source>
        <translation>© 2026 The Kolvane developers</translation>
    </message>
    <message>
        <source>Программа для быстрого группового переименования файлов в формате MP3</source>
        <translation>A program for quick batch renaming of MP3 files</translation>
    </message>
    <message>
        <source>Версия %1 (Beta)</source>
        <translation>Version %1 (Beta)</translation>
    </message>
</context>
<context>
    <name>TFmHelp</name>
    <message>
        <source>Помощь</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>README.RTF</source>
        <comment>the file name of the help document in this language</comment>
        <translation>README.en.RTF</translation>
    </message>
    <message>
        <source>Файл помощи не найден...</source>
        <translation>Help file not found...</translation>
    </message>
</context>
<context>
    <name>TFmMain</name>
    <message>
        <source>Программа &quot;Kolvane&quot; предназначена для быстрого переименования файлов в формате MP3 по заданному шаблону.</source>
        <translation>The program &quot;Kolvane&quot; is made for quick renaming of MP3 files by a given pattern.</translation>
    </message>
    <message>
        <source>Новые имена файлов</source>
        <translation>New file names</translation>
    </message>
    <message>
        <source>Выбранные файлы</source>
        <translation>Selected files</translation>
    </message>
    <message>
        <source>Всего имен:</source>
        <translation>Names:</translation>
    </message>
    <message>
        <source>Всего файлов:</source>
        <translation>Files:</translation>
    </message>
    <message>
        <source>&amp;Данные</source>
        <translation>&amp;Data</translation>
    </message>
    <message>
        <source>&amp;Кодировка тэгов</source>
        <translation>Tag &amp;code page</translation>
    </message>
    <message>
        <source>Ти&amp;п файлов</source>
        <translation>File &amp;kinds</translation>
    </message>
    <message>
        <source>&amp;Редактирование</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Регистр &amp;букв</source>
        <translation>Letter &amp;case</translation>
    </message>
    <message>
        <source>П&amp;ереименование</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>П&amp;омощь</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Язык / Language</source>
        <comment>The same in every language, so that a user who cannot read the present one finds it; only the marked letter is the language&apos;s</comment>
        <translation>Язык / &amp;Language</translation>
    </message>
    <message>
        <source>Загрузить &amp;тэги из MP3 файлов</source>
        <translation>Load &amp;tags from MP3 files</translation>
    </message>
    <message>
        <source>Загрузить имена по &amp;шаблону тэгов…</source>
        <translation>Load names by tag &amp;pattern…</translation>
    </message>
    <message>
        <source>Определять автоматически</source>
        <translation>Detect automatically</translation>
    </message>
    <message>
        <source>Западноевропейская (Windows-1252)</source>
        <translation>Western European (Windows-1252)</translation>
    </message>
    <message>
        <source>Центральноевропейская (Windows-1250)</source>
        <translation>Central European (Windows-1250)</translation>
    </message>
    <message>
        <source>Только MP3 (*.mp3)</source>
        <translation>MP3 only (*.mp3)</translation>
    </message>
    <message>
        <source>Все звуковые файлы</source>
        <translation>All sound files</translation>
    </message>
    <message>
        <source>Загрузить &amp;имена файлов</source>
        <translation>Load file &amp;names</translation>
    </message>
    <message>
        <source>Загрузить из &amp;файла</source>
        <translation>Load from &amp;file</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>Добавить &amp;номера</source>
        <translation>Add &amp;numbers</translation>
    </message>
    <message>
        <source>Добавить &amp;расширения</source>
        <translation>Add &amp;extensions</translation>
    </message>
    <message>
        <source>&amp;Заменить…</source>
        <translation>&amp;Replace…</translation>
    </message>
    <message>
        <source>&amp;ВСЕ ПРОПИСНЫЕ</source>
        <translation>&amp;UPPER CASE</translation>
    </message>
    <message>
        <source>все &amp;строчные</source>
        <translation>&amp;lower case</translation>
    </message>
    <message>
        <source>&amp;Как в предложении</source>
        <translation>&amp;Sentence case</translation>
    </message>
    <message>
        <source>Каждое Слово С &amp;Заглавной</source>
        <translation>Every Word &amp;Capitalized</translation>
    </message>
    <message>
        <source>&amp;Транслитерация (кириллица → латиница)</source>
        <translation>&amp;Transliterate (Cyrillic → Latin)</translation>
    </message>
    <message>
        <source>&amp;Убрать номер в начале</source>
        <translation>&amp;Strip the leading number</translation>
    </message>
    <message>
        <source>Поменять &amp;местами «А - Б»</source>
        <translation>S&amp;wap &quot;A - B&quot;</translation>
    </message>
    <message>
        <source>&amp;Переименовать</source>
        <translation>&amp;Rename</translation>
    </message>
    <message>
        <source>&amp;Отменить переименование</source>
        <translation>&amp;Undo rename</translation>
    </message>
    <message>
        <source>Как в &amp;системе</source>
        <translation>As in the &amp;system</translation>
    </message>
    <message>
        <source>&amp;О программе</source>
        <translation>&amp;About</translation>
    </message>
    <message>
        <source>&amp;Помощь</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Обновить</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>Со в&amp;ложенными папками</source>
        <translation>Include &amp;subfolders</translation>
    </message>
</context>
<context>
    <name>TRenamePairsDlg</name>
    <message>
        <source>Все пары переименования</source>
        <translation>All pairs of the rename</translation>
    </message>
    <message>
        <source>&amp;Только те, что не получат новое имя</source>
        <translation>&amp;Only those that will not get the new name</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Пар: %1, из них не получат новое имя: %2</source>
        <translation>Pairs: %1, of them without the new name: %2</translation>
    </message>
    <message>
        <source>Пар: %1</source>
        <translation>Pairs: %1</translation>
    </message>
</context>
<context>
    <name>TReplaceNamesDlg</name>
    <message>
        <source>Заменить</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Первые строки, которые изменятся:</source>
        <translation>The first lines that will change:</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Изменится строк: %1</source>
        <translation>Lines to change: %1</translation>
    </message>
    <message>
        <source>&amp;Найти</source>
        <translation>&amp;Find</translation>
    </message>
    <message>
        <source>&amp;Заменить на</source>
        <translation>Replace &amp;with</translation>
    </message>
    <message>
        <source>&amp;Учитывать регистр</source>
        <translation>Match &amp;case</translation>
    </message>
    <message>
        <source>&amp;Регулярное выражение</source>
        <translation>Regular e&amp;xpression</translation>
    </message>
    <message>
        <source>&amp;Только выделенные строки</source>
        <translation>&amp;Selected lines only</translation>
    </message>
</context>
<context>
    <name>TTagPatternDlg</name>
    <message>
        <source>Имена по шаблону тэгов</source>
        <translation>Names by tag pattern</translation>
    </message>
    <message>
        <source>Шаблон имени:</source>
        <translation>Name pattern:</translation>
    </message>
    <message>
        <source>Вставить поле:</source>
        <translation>Insert a field:</translation>
    </message>
    <message>
        <source>Исполнитель</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Альбом</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Номер дорожки</source>
        <translation>Track number</translation>
    </message>
    <message>
        <source>Диск</source>
        <translation>Disc</translation>
    </message>
    <message>
        <source>Год</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>Жанр</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Имя файла</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>Так будут названы первые файлы:</source>
        <translation>The first files will be named:</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Новое имя</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>без тэгов</source>
        <translation>no tags</translation>
    </message>
    <message>
        <source>Папка</source>
        <translation>Folder</translation>
    </message>
</context>
<context>
    <name>Tags</name>
    <message numerus="yes">
        <source>У %n файлов нет тэга ID3v1 — их строки «Artist - Title».</source>
        <translation>
            <numerusform>%n file has no ID3v1 tag — its line is &quot;Artist - Title&quot;.</numerusform>
            <numerusform>%n files have no ID3v1 tag — their lines are &quot;Artist - Title&quot;.</numerusform>
        </translation>
    </message>
    <message>
        <source> У него есть тэг ID3v2 или APE — его прочтёт «Загрузить имена по шаблону тэгов…» (Ctrl+Shift+T).</source>
        <translation> It has an ID3v2 or APE tag — &quot;Load names by tag pattern…&quot; (Ctrl+Shift+T) reads it.</translation>
    </message>
    <message>
        <source> У всех есть тэги ID3v2 или APE — их прочтёт «Загрузить имена по шаблону тэгов…» (Ctrl+Shift+T).</source>
        <translation> All of them have ID3v2 or APE tags — &quot;Load names by tag pattern…&quot; (Ctrl+Shift+T) reads them.</translation>
    </message>
    <message numerus="yes">
        <source> У %n из них есть тэги ID3v2 или APE — их прочтёт «Загрузить имена по шаблону тэгов…» (Ctrl+Shift+T).</source>
        <translation>
            <numerusform> %n of them has ID3v2 or APE tags — &quot;Load names by tag pattern…&quot; (Ctrl+Shift+T) reads them.</numerusform>
            <numerusform> %n of them have ID3v2 or APE tags — &quot;Load names by tag pattern…&quot; (Ctrl+Shift+T) reads them.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Undo</name>
    <message>
        <source>Вернуть файлам прежние имена?</source>
        <translation>Give the files back their old names?</translation>
    </message>
    <message>
        <source>ru</source>
        <comment>the language code the dates are written in</comment>
        <translation>en</translation>
    </message>
    <message>
        <source>d MMMM yyyy, HH:mm:ss</source>
        <comment>the date and time of a batch</comment>
        <translation>d MMMM yyyy, HH:mm:ss</translation>
    </message>
    <message>
        <source>Папка: %1
Время: %2</source>
        <translation>Folder: %1
Time: %2</translation>
    </message>
    <message>
        <source>Переименовано файлов: %1</source>
        <translation>Files renamed: %1</translation>
    </message>
    <message>
        <source>Файлы этого переименования переименованы снова более поздним переименованием. Сначала отмените более позднее.</source>
        <translation>The files of this rename were renamed again by a later rename. Undo the later one first.</translation>
    </message>
    <message>
        <source>Журнал переименования в папке «%1» не удалось дописать. Переименование завершено по его отметкам и файлам на диске.</source>
        <translation>The rename journal in the folder &quot;%1&quot; could not be finished. The rename was settled by its marks and the files on the disk.</translation>
    </message>
    <message>
        <source>Прежние имена возвращены. Файлов: %1.</source>
        <translation>The old names are back. Files: %1.</translation>
    </message>
    <message>
        <source>Отмена завершена с ошибками. Прежние имена возвращены файлам: %1 из %2.</source>
        <translation>Undo finished with errors. Files that got their old names back: %1 of %2.</translation>
    </message>
    <message>
        <source>Файл заменён другим после переименования</source>
        <translation>The file was replaced by another after the rename</translation>
    </message>
    <message>
        <source>Файлов, оставленных как есть: %1. Их список — в подробностях.</source>
        <translation>Files left as they are: %1. Their list is in the details.</translation>
    </message>
    <message>
        <source>Не все файлы прерванного переименования удалось обработать.</source>
        <translation>Not every file of the interrupted rename could be handled.</translation>
    </message>
    <message>
        <source>Переименовано файлов: %1 из %2</source>
        <translation>Files renamed: %1 of %2</translation>
    </message>
    <message>
        <source>Прошлое переименование в папке «%1» было прервано. Вернуть файлам прежние имена?</source>
        <translation>The last rename in the folder &quot;%1&quot; was interrupted. Give the files back their old names?</translation>
    </message>
    <message>
        <source>Журнал не знает, какой это был файл: по одному имени файл не переименовывается</source>
        <translation>The journal does not know which file it was: a file is not renamed by its name alone</translation>
    </message>
    <message>
        <source>Прерваны прошлые переименования: %1. Вернуть файлам прежние имена во всех?</source>
        <translation>Earlier renames were interrupted: %1. Give the files back their old names in all of them?</translation>
    </message>
    <message>
        <source>«%1», %2: переименовано файлов %3 из %4</source>
        <translation>&quot;%1&quot;, %2: files renamed %3 of %4</translation>
    </message>
    <message>
        <source>…и ещё %1, весь список — в подробностях.</source>
        <translation>…and %1 more; the whole list is in the details.</translation>
    </message>
    <message>
        <source>Папка «%1» не отвечает: прерванное переименование в ней будет предложено при следующем запуске.</source>
        <translation>The folder &quot;%1&quot; does not answer: the interrupted rename in it will be offered at the next start.</translation>
    </message>
    <message>
        <source>Папки «%1» не отвечают: прерванные переименования в них будут предложены при следующем запуске.</source>
        <translation>The folders &quot;%1&quot; do not answer: the interrupted renames in them will be offered at the next start.</translation>
    </message>
    <message>
        <source>», «</source>
        <comment>between two folders&apos; names, each in the quotation marks above</comment>
        <translation>&quot;, &quot;</translation>
    </message>
    <message>
        <source>Не удалось вернуть файлов: %1</source>
        <translation>Files not given back: %1</translation>
    </message>
    <message>
        <source>Повторить</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>Оставить как есть</source>
        <translation>Leave as it is</translation>
    </message>
    <message>
        <source>Это переименование не отменено.</source>
        <translation>This rename was not undone.</translation>
    </message>
    <message>
        <source>В журнале нет переименования %1.</source>
        <translation>The journal holds no rename %1.</translation>
    </message>
    <message>
        <source>Оно уже отменено.</source>
        <translation>It is undone already.</translation>
    </message>
    <message>
        <source>Оно ещё идёт или было прервано и ждёт восстановления (kolvane-cli recover или запуск Kolvane).</source>
        <translation>It is still running, or it was interrupted and waits to be recovered (kolvane-cli recover, or a start of Kolvane).</translation>
    </message>
    <message>
        <source>В нём ни один файл не получил нового имени: отменять нечего.</source>
        <translation>No file got a new name in it: there is nothing to undo.</translation>
    </message>
    <message>
        <source>Папка больше не лежит в выбранной: на пути к ней символическая ссылка или другая файловая система.</source>
        <translation>The folder no longer lies in the chosen one: a symbolic link or another file system is on the way to it.</translation>
    </message>
</context>
<context>
    <name>WindowDialogs</name>
    <message>
        <source>Показать все пары…</source>
        <translation>Show all pairs…</translation>
    </message>
</context>
</TS>
