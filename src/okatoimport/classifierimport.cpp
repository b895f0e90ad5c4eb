#include "classifierimport.h"

#include "cp1251.h"
#include "csvsource.h"
#include "importerror.h"
#include "jsonsource.h"
#include "sourcefiles.h"
#include "sourcetext.h"

#include "datafiles/classifierfile.h"
#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "datafiles/safefile.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace okatoimport {

namespace {

// What a path that is not a source's regular file is, in a message.
std::string KindProblem(const PathInfo &info, Language language)
{
    switch (info.kind) {
    case PathInfo::Kind::Directory:
        return Say(language, "a directory, not a file", "каталог, а не файл");
    case PathInfo::Kind::Pipe:
        return Say(language, "not a regular file but a pipe (FIFO)", "не обычный файл, а канал (FIFO)");
    case PathInfo::Kind::Device:
        return Say(language, "not a regular file but a device", "не обычный файл, а устройство");
    case PathInfo::Kind::Socket:
        return Say(language, "not a regular file but a socket", "не обычный файл, а сокет");
    case PathInfo::Kind::DanglingLink:
        return Say(language, "a symbolic link to a file that does not exist",
                   "символическая ссылка на несуществующий файл");
    case PathInfo::Kind::Failed:
        return SystemReason(info.error, language);
    case PathInfo::Kind::Regular:
        break;
    }
    return {};
}

struct Source
{
    std::string path;
    FileIdentity identity;
    bool regular; // to be read only as a regular file
};

std::string ShownSource(const std::string &path, Language language)
{
    return path == kStandardInput ? Say(language, "standard input", "стандартный ввод")
                                  : ShownPath(textutil::PathView(path)).bytes();
}

// The sources' files: a directory stands for its *.csv and *.json entries, each of which
// must be a regular file; a file given by name may also be a pipe or a device, and "-"
// is standard input.
std::vector<Source> ExpandSources(const std::vector<textutil::PathBytes> &sources, Language language)
{
    if (sources.empty())
        throw ImportError(Say(language, "no source given", "не указан источник"));
    std::vector<Source> files;
    for (const textutil::PathBytes &named : sources) {
        const std::string &source = named.bytes();
        const PathInfo info = source == kStandardInput ? InspectStandardInput() : InspectPath(source);
        const std::string shown = ShownSource(source, language);
        if (info.kind == PathInfo::Kind::Directory && source != kStandardInput) {
            std::vector<std::string> found;
            int error = 0;
            if (!SourceFilesIn(source, found, error))
                throw ImportError(shown + Say(language, ": the directory cannot be read: ", ": каталог не читается: ")
                                  + SystemReason(error, language));
            if (found.empty())
                throw ImportError(shown
                                  + Say(language, ": no .csv or .json file in the directory",
                                        ": в каталоге нет файлов .csv и .json"));
            for (const std::string &path : found) {
                const PathInfo member = InspectPath(path);
                if (member.kind != PathInfo::Kind::Regular)
                    throw ImportError(ShownPath(textutil::PathView(path)).bytes() + ": "
                                      + KindProblem(member, language));
                files.push_back({path, member.identity, true});
            }
        } else if (info.kind == PathInfo::Kind::Regular || info.kind == PathInfo::Kind::Pipe
                   || info.kind == PathInfo::Kind::Device) {
            files.push_back({source, info.identity, info.kind == PathInfo::Kind::Regular && source != kStandardInput});
        } else {
            throw ImportError(shown + ": " + KindProblem(info, language));
        }
    }
    return files;
}

std::string OutputPath(const std::string &output)
{
    if (output.empty())
        return datafiles::ResolveFileName("", datafiles::kClassifierFileName);
    if (IsDirectory(output))
        return datafiles::ResolveFileName(output, datafiles::kClassifierFileName);
    return datafiles::ResolvePath(output);
}

} // namespace

textutil::Utf8Text ShownPath(textutil::PathView path)
{
#ifdef _WIN32
    return textutil::Utf8Text(Escaped(path.bytes(), TextForm::Cp1251));
#else
    return textutil::Utf8Text(Escaped(path.bytes(), TextForm::Utf8));
#endif
}

void ReadSource(SourceInput &input, const SourceName &source, ClassifierRows &rows)
{
    // A byte-order mark, then blanks: the first other character tells JSON ('[' or '{')
    // from CSV. The blanks are counted, not kept, but for those of the line they end on.
    std::string line;
    bool bom = false;
    if (input.peek() == 0xEF) {
        line += static_cast<char>(input.get());
        if (input.peek() == 0xBB) {
            line += static_cast<char>(input.get());
            if (input.peek() == 0xBF) {
                input.get();
                bom = true;
                line.clear();
            }
        }
    }
    size_t lines = 0, column = 0;
    size_t emptyBefore = 0; // empty lines before the first one of blanks
    std::string blankLine;  // the first line of blanks that is not empty, as a CSV reads it
    bool haveBlankLine = false;
    if (bom || line.empty()) {
        for (int c = input.peek(); c == ' ' || c == '\t' || c == '\r' || c == '\n'; c = input.peek()) {
            input.get();
            if (c != '\n') {
                ++column;
                if (line.size() <= kMaxCsvLine)
                    line += static_cast<char>(c);
                continue;
            }
            ++lines;
            column = 0;
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (!line.empty() && !haveBlankLine) {
                haveBlankLine = true;
                blankLine = line;
                emptyBefore = lines - 1;
            }
            line.clear();
        }
    }
    const int first = input.peek();
    if (first == '[' || first == '{') {
        ReadJson(input, JsonStart {lines + 1, column}, source, rows);
    } else if (haveBlankLine) {
        ReadCsv(input, CsvStart {bom, emptyBefore, blankLine, true}, source, rows);
    } else {
        ReadCsv(input, CsvStart {bom, lines, line, false}, source, rows);
    }
}

void ReadSourceBytes(std::string_view data, const SourceName &source, ClassifierRows &rows)
{
    SourceInput input(data);
    ReadSource(input, source, rows);
}

ImportSummary ImportClassifier(const std::vector<textutil::PathBytes> &sources, const textutil::PathBytes &output,
                               Language language)
{
    const std::vector<Source> files = ExpandSources(sources, language);
    ImportSummary summary;
    summary.files = files.size();
    summary.output = textutil::PathBytes(OutputPath(output.bytes()));
    const std::string &outputPath = summary.output.bytes();

    // The output must be a file that can be replaced, and none of the sources.
    const std::string shownOutput = ShownPath(summary.output).bytes();
    const PathInfo target = InspectPath(outputPath);
    if (target.kind == PathInfo::Kind::Regular) {
        for (const Source &file : files)
            if (file.identity == target.identity)
                throw ImportError(ShownSource(file.path, language)
                                  + Say(language, ": is the output too; the output must be another file",
                                        ": это и есть файл результата; результат должен быть другим файлом"));
    } else if (target.kind != PathInfo::Kind::Failed && target.kind != PathInfo::Kind::DanglingLink) {
        throw ImportError(shownOutput + Say(language, ": cannot be written: ", ": не удаётся записать: ")
                          + KindProblem(target, language));
    }

    std::string content;
    try {
        ClassifierRows rows;
        for (const Source &file : files) {
            const SourceName name {textutil::Utf8Text(ShownSource(file.path, language)), language};
            int error = 0;
            std::unique_ptr<SourceStream> stream = OpenSource(file.path, file.regular, error);
            if (!stream)
                throw ImportError(name.shown.bytes() + Say(language, ": cannot be read: ", ": не читается: ")
                                  + SystemReason(error, language));
            SourceInput input(std::move(stream));
            try {
                ReadSource(input, name, rows);
            } catch (const ReadFailure &failure) {
                throw ImportError(name.shown.bytes() + Say(language, ": cannot be read: ", ": не читается: ")
                                  + SystemReason(failure.systemError, language));
            }
        }
        content = rows.write();
        summary.rowsRead = rows.rowsRead();
        summary.linesWritten = rows.linesWritten();
        summary.regions = rows.regions();
        summary.duplicates = rows.duplicates();
        summary.unmappable = rows.unmappable();
    } catch (const std::bad_alloc &) {
        throw ImportError(Say(language, "not enough memory for the import", "недостаточно памяти для импорта"));
    }

    if (datafiles::IsRegularFile(outputPath)) {
        summary.replaced = true;
        try {
            const datafiles::LineList old = datafiles::LoadClassifier(outputPath);
            summary.diff = CompareClassifiers(old, content);
            summary.compared = true;
        } catch (const datafiles::FileError &) {
            // Not readable: nothing to compare with; replacing it decides the rest.
        } catch (const std::bad_alloc &) {
        }
    }
    if (!datafiles::ReplaceFile(outputPath, content)) {
        const int error = LastSystemError();
        throw ImportError(shownOutput + Say(language, ": cannot be written: ", ": не удаётся записать: ")
                          + (error ? SystemReason(error, language)
                                   : Say(language, "the system gave no reason", "система не сообщила причину"))
                          + Say(language, "; it is left as it was", "; он остался прежним"));
    }
    return summary;
}

namespace {

// One kind of change as the summary lists it: its label on each line and in "... more".
struct ChangeKind
{
    const char *label;
    const char *more;
};

void AppendChanges(std::string &out, const ChangeKind &kind, size_t count, const std::vector<ClassifierChange> &first,
                   Language language)
{
    const auto shown = [](const std::string &name) { return Escaped(name, TextForm::Cp1251); };
    size_t labelChars = 0;
    for (const char *p = kind.label; *p; ++p)
        labelChars += (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
    for (const ClassifierChange &change : first) {
        out += "  ";
        out += kind.label;
        const size_t width = language == Language::Russian ? 14 : 9;
        out.append(labelChars < width ? width - labelChars : 1, ' ');
        out += change.code + "  ";
        if (!change.oldName.empty() && !change.newName.empty())
            out += shown(change.oldName) + "  ->  " + shown(change.newName);
        else
            out += shown(change.oldName.empty() ? change.newName : change.oldName);
        out += '\n';
    }
    if (count > first.size()) {
        const std::string rest = std::to_string(count - first.size());
        out += Say(language, "  ... and " + rest + " more " + kind.more,
                   std::string("  ... и ещё ") + kind.more + ": " + rest)
            + "\n";
    }
}

} // namespace

textutil::Utf8Text FormatSummary(const ImportSummary &s, Language language)
{
    const auto n = [](size_t v) { return std::to_string(v); };
    const bool ru = language == Language::Russian;
    std::string out;
    if (ru) {
        out += "Прочитано строк: " + n(s.rowsRead) + ", файлов: " + n(s.files) + "\n";
        out += "Записано строк: " + n(s.linesWritten) + " в " + ShownPath(s.output).bytes() + "\n";
        out += "Регионов: " + n(s.regions) + "\n";
        out += "Повторяющихся кодов: " + n(s.duplicates) + " (оставлена последняя строка)\n";
        out += "Символов вне Windows-1251, записанных как \"?\": " + n(s.unmappable) + "\n";
    } else {
        out += "Rows read: " + n(s.rowsRead) + " from " + n(s.files) + (s.files == 1 ? " file\n" : " files\n");
        out += "Lines written: " + n(s.linesWritten) + " to " + ShownPath(s.output).bytes() + "\n";
        out += "Regions: " + n(s.regions) + "\n";
        out += "Duplicate codes: " + n(s.duplicates) + " (the later row kept)\n";
        out += "Characters not in Windows-1251, written as \"?\": " + n(s.unmappable) + "\n";
    }
    if (!s.replaced) {
        out += Say(language, "New file: there was no previous one to compare with\n",
                   "Новый файл: прежнего не было, сравнивать не с чем\n");
    } else if (!s.compared) {
        out += Say(language, "Replaced a previous file that could not be read for a comparison\n",
                   "Заменён прежний файл, который не удалось прочитать для сравнения\n");
    } else {
        const ClassifierDiff &d = s.diff;
        out += Say(language,
                   "Against the previous file: " + n(d.added) + " added, " + n(d.removed) + " removed, " + n(d.renamed)
                       + " renamed\n",
                   "По сравнению с прежним файлом: добавлено " + n(d.added) + ", удалено " + n(d.removed)
                       + ", переименовано " + n(d.renamed) + "\n");
        const ChangeKind added = ru ? ChangeKind {"добавлен", "добавлено"} : ChangeKind {"added", "added"};
        const ChangeKind removed = ru ? ChangeKind {"удалён", "удалено"} : ChangeKind {"removed", "removed"};
        const ChangeKind renamed = ru ? ChangeKind {"переименован", "переименовано"}
                                      : ChangeKind {"renamed", "renamed"};
        AppendChanges(out, added, d.added, d.firstAdded, language);
        AppendChanges(out, removed, d.removed, d.firstRemoved, language);
        AppendChanges(out, renamed, d.renamed, d.firstRenamed, language);
    }
    return textutil::Utf8Text(std::move(out));
}

} // namespace okatoimport
