#include "consoletexts.h"

#include "okatoimport/cp1251.h"

namespace cli {

namespace {

constexpr const char *kHelpRussian =
    "Использование: ter_pick [РЕГИОН]\n"
    "               ter_pick --print [РЕГИОН]\n"
    "               ter_pick --import ИСТОЧНИК... [--output ФАЙЛ]\n"
    "               ter_pick --version | --help\n"
    "\n"
    "Показывает записи одного региона классификатора ОКАТО, чтобы пользователь выбрал\n"
    "одну из них, передаёт выбор вызвавшей программе и завершается.\n"
    "\n"
    "  РЕГИОН      двузначный код региона (иначе показывается сохранённый регион)\n"
    "  --print     выбор выводится на стандартный вывод, а не в Sel_ok.prm: три\n"
    "              строки в UTF-8; код возврата 0 - запись выбрана, 1 - «Выход»,\n"
    "              3 - окно закрыто без выбора, 2 - окно не удалось открыть\n"
    "              или вывести выбор\n"
    "  --import    преобразовать открытые данные ОКАТО в okato.spr и завершиться.\n"
    "              ИСТОЧНИК - CSV Росстата (Windows-1251 или UTF-8), JSON из строк\n"
    "              {\"code\", \"name\"} или каталог: его файлы .csv и .json. ФАЙЛ\n"
    "              (по умолчанию okato.spr в текущем каталоге) заменяется целиком\n"
    "              или остаётся прежним; итог сообщает, что прочитано и что\n"
    "              изменилось. Код возврата 0, после ошибки 2 (ничего не записано).\n"
    "  --version   вывести версию и завершиться\n"
    "  -h, --help  вывести эту справку и завершиться\n"
    "\n"
    "Без --print выбор записывается в Sel_ok.prm в текущем каталоге: три строки в\n"
    "Windows-1251, каждая с CR LF, - 14-значный код, наименование и наименование\n"
    "района (с пробелами в конце). «Выход» записывает три пустые строки; закрытие\n"
    "окна через его рамку не записывает ничего, поэтому вызывающая программа удаляет\n"
    "прежний Sel_ok.prm перед запуском. Код возврата 0, если окно работало, и 2, если\n"
    "его не удалось открыть (например, нет дисплея) или параметр неверен.\n"
    "\n"
    "Клавиши: F2 - настройка (как кнопка с инструментами); F4 в настройке - выбор\n"
    "каталога.\n"
    "\n"
    "ter_pick.ini в текущем каталоге указывает каталог классификатора (ключ SP в\n"
    "разделе [PATH]). Он создаётся при первом запуске и указывает текущий каталог, а\n"
    "если в нём нет okato.spr - национальный классификатор, установленный вместе с\n"
    "программой (в Linux ../share/ter-pick рядом с её каталогом, в Windows каталог\n"
    "ter_pick.exe). Подробнее: ter_pick(1) и README.\n";

constexpr const char *kHelpEnglish =
    "Usage: ter_pick [REGION]\n"
    "       ter_pick --print [REGION]\n"
    "       ter_pick --import SOURCE... [--output FILE]\n"
    "       ter_pick --version | --help\n"
    "\n"
    "Shows the entries of one region of the OKATO classifier for the user to choose\n"
    "one, hands the choice back to the calling program and ends.\n"
    "\n"
    "  REGION      the two-digit region code to show (otherwise the saved region)\n"
    "  --print     print the choice on the standard output instead of writing\n"
    "              Sel_ok.prm: three lines in UTF-8; exit status 0 when an entry\n"
    "              was chosen, 1 after «Выход», 3 when the window was closed\n"
    "              without a choice, 2 when it could not start or print\n"
    "  --import    convert the official OKATO data into okato.spr and exit. A SOURCE\n"
    "              is the statistics office's CSV (Windows-1251 or UTF-8), a JSON\n"
    "              file of {\"code\", \"name\"} rows, or a directory: its .csv and\n"
    "              .json files. FILE (default: okato.spr in the current directory)\n"
    "              is written all or nothing; a summary tells what was read and\n"
    "              what changed. Exit status 0, or 2 after an error (then nothing\n"
    "              is written).\n"
    "  --version   print the version and exit\n"
    "  -h, --help  print this text and exit\n"
    "\n"
    "Without --print the choice goes to Sel_ok.prm in the current directory: three\n"
    "lines in Windows-1251, each ending in CR LF: the 14-digit code, the name and the\n"
    "district's name (with its trailing blanks). «Выход» writes three empty lines;\n"
    "closing the window through its frame writes nothing, so a caller deletes an\n"
    "earlier Sel_ok.prm before it starts ter_pick. The exit status is 0 when the\n"
    "window ran and 2 when it could not start (no display, for instance) or an\n"
    "argument is wrong.\n"
    "\n"
    "Keys: F2 opens the settings (as the tools button does); F4 in the settings\n"
    "browses for the directory.\n"
    "\n"
    "ter_pick.ini in the current directory names the classifier's directory (key SP\n"
    "in section [PATH]). It is created on the first start, naming the current\n"
    "directory or, when that holds no okato.spr, the national classifier installed\n"
    "with the program (on Linux ../share/ter-pick beside the program's directory, on\n"
    "Windows the directory of ter_pick.exe). See ter_pick(1) and the README.\n";

} // namespace

Language LanguageOfLocale(std::string_view name)
{
    const bool cLocale = name.empty() || name == "C" || name == "POSIX" || name.substr(0, 2) == "C.";
    return cLocale || name.substr(0, 2) == "ru" ? Language::Russian : Language::English;
}

std::string HelpText(Language language)
{
    return language == Language::Russian ? kHelpRussian : kHelpEnglish;
}

std::string ArgumentErrorLine(const Command &command, Language language)
{
    const std::string &a = command.argument;
    if (language == Language::Russian) {
        return command.misplaced ? "ter_pick: параметр «" + a + "» должен быть первым; см. ter_pick --help\n"
                                 : "ter_pick: неизвестный параметр «" + a + "»; см. ter_pick --help\n";
    }
    return command.misplaced ? "ter_pick: option \"" + a + "\" must come first; see ter_pick --help\n"
                             : "ter_pick: unknown option \"" + a + "\"; see ter_pick --help\n";
}

std::string NoDisplayLine(Language language, std::string_view display)
{
    const std::string shown(display);
    if (language == Language::Russian) {
        return display.empty() ? "ter_pick: не удаётся открыть окно: нет дисплея (DISPLAY не задан)\n"
                               : "ter_pick: не удаётся открыть окно на дисплее «" + shown + "»\n";
    }
    return display.empty() ? "ter_pick: cannot open a window: no display (DISPLAY is not set)\n"
                           : "ter_pick: cannot open a window on display \"" + shown + "\"\n";
}

std::string NotPrintedLine(Language language)
{
    return language == Language::Russian ? "ter_pick: не удаётся вывести выбор на стандартный вывод\n"
                                         : "ter_pick: cannot print the choice on the standard output\n";
}

std::string NoStandardOutputLine(Language language)
{
    return language == Language::Russian ? "ter_pick: --print: стандартный вывод не открыт, выбор некуда вывести\n"
                                         : "ter_pick: --print: no standard output is open to print the choice on\n";
}

std::string UnconvertibleArgumentLine(int number)
{
    return "ter_pick --import: argument " + std::to_string(number)
        + " holds a character that Windows-1251 cannot hold\n";
}

std::string NotStartedLine(Language language, std::string_view program)
{
    const std::string shown(program);
    return language == Language::Russian ? "ter_pick: не удаётся запустить «" + shown + "»\n"
                                         : "ter_pick: cannot start \"" + shown + "\"\n";
}

std::string PrintedResult(const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &line : lines)
        text += okatoimport::Cp1251ToUtf8(line) + "\n";
    return text;
}

} // namespace cli
