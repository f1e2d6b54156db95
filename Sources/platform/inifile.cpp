/*
 * Looks up and changes single values in a settings file by treating the whole file as a list of
 * lines. A read splits the bytes into lines, finds the section header, scans to the next header
 * for the key and strips quotes last. A write takes the same path, changes or adds one line and
 * joins the list again. Matching uses the decoded text while output uses the raw bytes, which is
 * how untouched lines come through unchanged.
 */
#include "inifile.h"
#include "cp1252.h"

#include <QFile>
#include <QSaveFile>
#include <QList>
#include <climits>

namespace {

struct Line {
    QByteArray raw;   // the line as on disk, with its line end
    QString text;     // decoded, without the line end
};

// Splits on CRLF, LF or CR, keeping each line's own end in `raw`.
QList<Line> splitLines(const QByteArray &data)
{
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = data.at(i);
        if (c == '\n' || c == '\r') {
            qsizetype end = i;
            ++i;
            // CRLF counts as one line end; taken apart, it would give an extra empty line each
            // time.
            if (c == '\r' && i < n && data.at(i) == '\n')
                ++i;
            lines.append({data.mid(start, i - start), fromCp1252(data.mid(start, end - start))});
            start = i;
        } else {
            ++i;
        }
    }
    // A last line without a line end still counts. A file that ends in a line break gets no extra
    // empty line, and an empty file gives an empty list.
    if (start < n)
        lines.append({data.mid(start), fromCp1252(data.mid(start))});
    return lines;
}

bool readLines(const QString &file, QList<Line> *lines)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *lines = splitLines(f.readAll());
    return true;
}

// Section name of a "[name]" line (see isSection).
QString sectionName(const QString &text)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    // Text after ']' is ignored, and without a ']' the name runs to the end of the line: "[A] x"
    // and "[A" both give "A".
    const QString name = close < 0 ? t.mid(1) : t.mid(1, close - 1);
    return name.trimmed();
}

bool isSection(const QString &text)
{
    return text.trimmed().startsWith(QLatin1Char('['));
}

// Key of a "key=value" line; false for comments and lines without '='.
bool keyOf(const QString &text, QString *key, QString *value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    // The first '=' splits, so a value may hold others: "a=b=c" gives key "a" and value "b=c".
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = text.left(eq).trimmed();
    if (value)
        *value = text.mid(eq + 1).trimmed();
    return !key->isEmpty();
}

bool same(const QString &a, const QString &b)
{
    return QString::compare(a, b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Index of the first line of the matching section header, -1 when absent.
qsizetype findSection(const QList<Line> &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (isSection(lines[i].text) && same(sectionName(lines[i].text), section))
            return i;
    return -1;
}

// Index of the key's line inside the section starting at `header`, -1 when absent;
// *end receives the index of the next section header (or lines.size()).
qsizetype findKey(const QList<Line> &lines, qsizetype header, const QString &key,
                  qsizetype *end, QString *value)
{
    qsizetype i = header + 1;
    qsizetype found = -1;
    for (; i < lines.size(); ++i) {
        if (isSection(lines[i].text))
            break;
        QString k, v;
        // The first match wins, but the scan runs on because *end needs the next header.
        if (found < 0 && keyOf(lines[i].text, &k, &v) && same(k, key)) {
            found = i;
            if (value)
                *value = v;
        }
    }
    if (end)
        *end = i;
    return found;
}

// Takes off one pair only, and after the trimming in keyOf, so blanks inside the quotes survive.
// The size check keeps a lone quote from counting as both ends.
QString unquote(const QString &v)
{
    if (v.size() >= 2) {
        const QChar f = v.front();
        if ((f == QLatin1Char('"') || f == QLatin1Char('\'')) && v.back() == f)
            return v.mid(1, v.size() - 2);
    }
    return v;
}

bool lookup(const QString &file, const QString &section, const QString &key, QString *value)
{
    QList<Line> lines;
    if (!readLines(file, &lines))
        return false;
    const qsizetype h = findSection(lines, section);
    if (h < 0)
        return false;
    return findKey(lines, h, key, nullptr, value) >= 0;
}

const QByteArray crlf("\r\n");

} // namespace

QString iniRead(const QString &file, const QString &section, const QString &key, const QString &def)
{
    QString v;
    if (!lookup(file, section, key, &v))
        return def;
    return unquote(v);
}

int iniReadInt(const QString &file, const QString &section, const QString &key)
{
    QString v;
    if (!lookup(file, section, key, &v))
        return 0;
    v = unquote(v);
    qsizetype i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == QLatin1Char('-') || v[i] == QLatin1Char('+'))) {
        negative = v[i] == QLatin1Char('-');
        ++i;
    }
    long long n = 0;
    bool any = false;
    for (; i < v.size() && v[i] >= QLatin1Char('0') && v[i] <= QLatin1Char('9'); ++i) {
        any = true;
        // Once n passes 100000000000 further digits are read but not added, so n cannot overflow;
        // it is already far outside the int range and gets clamped below.
        if (n <= 100000000000LL)
            n = n * 10 + (v[i].unicode() - '0');
    }
    if (!any)
        return 0;
    if (negative)
        n = -n;
    if (n > INT_MAX)
        return INT_MAX;
    if (n < INT_MIN)
        return INT_MIN;
    return int(n);
}

bool iniWrite(const QString &file, const QString &section, const QString &key, const QString &value)
{
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    auto hasBreak = [](const QString &s) {
        return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
    };
    // Refuses names that would not read back as written: ']' would cut a section name short, '='
    // would end the key early, and a leading '[' or ';' would turn the line into a header or a
    // comment.
    if (sec.isEmpty() || k.isEmpty() || hasBreak(sec) || hasBreak(k)
        || sec.contains(QLatin1Char(']')) || k.contains(QLatin1Char('='))
        || k.startsWith(QLatin1Char('[')) || k.startsWith(QLatin1Char(';')))
        return false;
    QString v = value;
    // CRLF goes first so that it becomes one blank, not two.
    v.replace(QLatin1String("\r\n"), QLatin1String(" "));
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));

    QList<Line> lines;
    if (QFile::exists(file) && !readLines(file, &lines))
        return false; // exists but unreadable: never overwrite what we cannot keep

    auto makeLine = [](const QString &text) { return Line{toCp1252(text) + crlf, text}; };
    // A line about to get a successor must end with a line break.
    auto terminate = [](Line &l) {
        if (!l.raw.endsWith('\n') && !l.raw.endsWith('\r'))
            l.raw += crlf;
    };

    const qsizetype h = findSection(lines, sec);
    if (h < 0) {
        // Without this the new header would join an unterminated last line and not be seen as a
        // section.
        if (!lines.isEmpty())
            terminate(lines.last());
        lines.append(makeLine(QLatin1Char('[') + sec + QLatin1Char(']')));
        lines.append(makeLine(k + QLatin1Char('=') + v));
    } else {
        qsizetype end = 0;
        const qsizetype at = findKey(lines, h, k, &end, nullptr);
        if (at >= 0) {
            const QString &old = lines[at].text;
            // Taken from the file, not from `k`, so the key's spelling stays; blanks around it and
            // the '=' go: " Path = x" becomes "Path=y".
            const QString existingKey = old.left(old.indexOf(QLatin1Char('='))).trimmed();
            Line l = makeLine(existingKey + QLatin1Char('=') + v);
            // Keep the line's own line end (or none, on a last line without one).
            const QByteArray &raw = lines[at].raw;
            QByteArray ending;
            if (raw.endsWith("\r\n")) ending = "\r\n";
            else if (raw.endsWith('\n')) ending = "\n";
            else if (raw.endsWith('\r')) ending = "\r";
            l.raw = toCp1252(l.text) + ending;
            lines[at] = l;
        } else {
            // After the last non-blank line of the section.
            qsizetype pos = end;
            // Stops at the header at the latest, so pos - 1 is a valid index even in an empty
            // section. With the header at 0, a key at 1, blanks at 2 and 3 and the next header at
            // 4, pos goes from 4 to 2 and the blanks stay before the next header.
            while (pos - 1 > h && lines[pos - 1].text.trimmed().isEmpty())
                --pos;
            terminate(lines[pos - 1]);
            lines.insert(pos, makeLine(k + QLatin1Char('=') + v));
        }
    }

    QByteArray data;
    for (const Line &l : lines)
        data += l.raw;

    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(data) != data.size()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}
