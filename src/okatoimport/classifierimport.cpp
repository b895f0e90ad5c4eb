#include "classifierimport.h"

#include "cp1251.h"
#include "csvsource.h"
#include "importerror.h"
#include "jsonsource.h"
#include "sourcefiles.h"

#include "datafiles/classifierfile.h"
#include "datafiles/fileerror.h"
#include "datafiles/filenames.h"
#include "datafiles/safefile.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace okatoimport {

namespace {

// Bytes of source per row, a little below what both forms take, for the rows' room.
constexpr std::uint64_t kSourceBytesPerRow = 56;

// Reads the whole file into data, in one buffer of the file's size.
bool ReadSourceFile(const std::string &path, std::string &data)
{
    datafiles::InputFile file;
    if (file.open(path, datafiles::InputFile::Sharing::ReadOnly) != datafiles::OpenOutcome::Opened)
        return false;
    data.clear();
    data.reserve(static_cast<size_t>(std::min<std::uint64_t>(file.sizeHint(), std::uint64_t(1) << 32)) + 1);
    char piece[1 << 16];
    for (;;) {
        const long long n = file.read(piece, sizeof piece);
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        data.append(piece, static_cast<size_t>(n));
    }
}

std::uint64_t SizeOf(const std::string &path)
{
    datafiles::InputFile file;
    return file.open(path) == datafiles::OpenOutcome::Opened ? file.sizeHint() : 0;
}

std::vector<std::string> ExpandSources(const std::vector<std::string> &sources)
{
    if (sources.empty())
        throw ImportError("no source given");
    std::vector<std::string> files;
    for (const std::string &source : sources) {
        if (IsDirectory(source)) {
            std::vector<std::string> found;
            if (!SourceFilesIn(source, found))
                throw ImportError(ShownPath(source) + ": the directory cannot be read");
            if (found.empty())
                throw ImportError(ShownPath(source) + ": no .csv or .json file in the directory");
            files.insert(files.end(), found.begin(), found.end());
        } else if (datafiles::IsRegularFile(source)) {
            files.push_back(source);
        } else {
            throw ImportError(ShownPath(source) + ": no such file or directory");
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

std::string ShownPath(const std::string &path)
{
#ifdef _WIN32
    return Cp1251ToUtf8(path);
#else
    return path;
#endif
}

void ReadSourceBytes(std::string_view data, const std::string &file, ClassifierRows &rows)
{
    size_t first = data.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (first < data.size() && (data[first] == ' ' || data[first] == '\t' || data[first] == '\r' || data[first] == '\n'))
        ++first;
    if (first < data.size() && (data[first] == '[' || data[first] == '{'))
        ReadJson(data, file, rows);
    else
        ReadCsv(data, file, rows);
}

ImportSummary ImportClassifier(const std::vector<std::string> &sources, const std::string &output)
{
    const std::vector<std::string> files = ExpandSources(sources);
    ImportSummary summary;
    summary.files = files.size();
    summary.output = OutputPath(output);

    std::string content;
    try {
        ClassifierRows rows;
        std::uint64_t total = 0;
        for (const std::string &file : files)
            total += SizeOf(file);
        rows.reserve(static_cast<size_t>(std::min<std::uint64_t>(total / kSourceBytesPerRow, 1u << 26)));
        std::string data;
        for (const std::string &file : files) {
            if (!ReadSourceFile(file, data))
                throw ImportError(ShownPath(file) + ": cannot be read");
            ReadSourceBytes(data, ShownPath(file), rows);
        }
        std::string().swap(data);
        content = rows.write();
        summary.rowsRead = rows.rowsRead();
        summary.linesWritten = rows.linesWritten();
        summary.regions = rows.regions();
        summary.duplicates = rows.duplicates();
        summary.unmappable = rows.unmappable();
    } catch (const std::bad_alloc &) {
        throw ImportError("not enough memory for the import");
    }

    if (datafiles::IsRegularFile(summary.output)) {
        summary.replaced = true;
        try {
            const datafiles::LineList old = datafiles::LoadClassifier(summary.output);
            summary.diff = CompareClassifiers(old, content);
            summary.compared = true;
        } catch (const datafiles::FileError &) {
            // Not readable: nothing to compare with; replacing it decides the rest.
        } catch (const std::bad_alloc &) {
        }
    }
    if (!datafiles::ReplaceFile(summary.output, content))
        throw ImportError(ShownPath(summary.output) + ": cannot be written; it is left as it was");
    return summary;
}

namespace {

void AppendChanges(std::string &out, const char *kind, size_t count, const std::vector<ClassifierChange> &first)
{
    for (const ClassifierChange &change : first) {
        out += "  ";
        out += kind;
        out.append(9 - std::string_view(kind).size(), ' ');
        out += change.code + "  ";
        if (!change.oldName.empty() && !change.newName.empty())
            out += Cp1251ToUtf8(change.oldName) + "  ->  " + Cp1251ToUtf8(change.newName);
        else
            out += Cp1251ToUtf8(change.oldName.empty() ? change.newName : change.oldName);
        out += '\n';
    }
    if (count > first.size())
        out += "  ... and " + std::to_string(count - first.size()) + " more " + kind + "\n";
}

} // namespace

std::string FormatSummary(const ImportSummary &s)
{
    const auto n = [](size_t v) { return std::to_string(v); };
    std::string out;
    out += "Rows read: " + n(s.rowsRead) + " from " + n(s.files) + (s.files == 1 ? " file\n" : " files\n");
    out += "Lines written: " + n(s.linesWritten) + " to " + ShownPath(s.output) + "\n";
    out += "Regions: " + n(s.regions) + "\n";
    out += "Duplicate codes: " + n(s.duplicates) + " (the later row kept)\n";
    out += "Characters not in Windows-1251, written as \"?\": " + n(s.unmappable) + "\n";
    if (!s.replaced) {
        out += "New file: there was no previous one to compare with\n";
    } else if (!s.compared) {
        out += "Replaced a previous file that could not be read for a comparison\n";
    } else {
        const ClassifierDiff &d = s.diff;
        out += "Against the previous file: " + n(d.added) + " added, " + n(d.removed) + " removed, " + n(d.renamed)
            + " renamed\n";
        AppendChanges(out, "added", d.added, d.firstAdded);
        AppendChanges(out, "removed", d.removed, d.firstRemoved);
        AppendChanges(out, "renamed", d.renamed, d.firstRenamed);
    }
    return out;
}

} // namespace okatoimport
