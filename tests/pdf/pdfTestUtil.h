// Helpers shared by the PDF writer tests: reading the written file, finding objects
// and streams in it, running the command-line PDF tools, decoding rendered pages.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtTest>

#include <cstdint>
#include <string>
#include <vector>
#include "fineProcesso.h"

namespace pdftest {

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
}

struct ToolResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

inline ToolResult runTool(const QString& program, const QStringList& args)
{
    ToolResult r;
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) {
        r.err = "missing tool " + program.toUtf8();
        return r;
    }
    QProcess p;
    p.start(exe, args);
    if (!fixture::attendiFine(p)) {
        r.err = "did not end: " + program.toUtf8();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Collapses runs of blanks so that tool output can be compared line by line.
inline QString simplified(const QByteArray& text)
{
    QStringList lines;
    for (const QByteArray& l : text.split('\n')) lines << QString::fromUtf8(l).simplified();
    return lines.join('\n');
}

// Offset of "n 0 obj" at the start of a line, or -1.
inline qsizetype objectOffset(const QByteArray& pdf, int n)
{
    const QByteArray key = QByteArray::number(n) + " 0 obj\r\n";
    qsizetype at = 0;
    while ((at = pdf.indexOf(key, at)) >= 0) {
        if (at > 0 && pdf[at - 1] == '\n') return at;
        ++at;
    }
    return -1;
}

// The text between "n 0 obj" CR LF and the next "endobj".
inline QByteArray objectBody(const QByteArray& pdf, int n)
{
    const qsizetype at = objectOffset(pdf, n);
    if (at < 0) return {};
    const qsizetype start = pdf.indexOf('\n', at) + 1;
    const qsizetype end = pdf.indexOf("endobj\r\n", start);
    return pdf.mid(start, end - start);
}

// The stream data of object n: from after "stream" CR LF to just before "endstream".
inline QByteArray streamOf(const QByteArray& pdf, int n)
{
    const qsizetype at = objectOffset(pdf, n);
    if (at < 0) return {};
    const qsizetype s = pdf.indexOf("stream\r\n", at) + 8;
    const qsizetype e = pdf.indexOf("endstream\r\n", s);
    return pdf.mid(s, e - s);
}

// Content records of a page stream as lines (CR LF removed).
inline QStringList streamLines(const QByteArray& stream)
{
    QStringList out;
    for (const QByteArray& l : stream.split('\n'))
        if (!l.isEmpty()) out << QString::fromLatin1(l.endsWith('\r') ? l.chopped(1) : l);
    return out;
}

struct Image {
    int width = 0, height = 0;
    QByteArray rgb;
    int r(int x, int y) const { return uchar(rgb[(y * width + x) * 3]); }
    int g(int x, int y) const { return uchar(rgb[(y * width + x) * 3 + 1]); }
    int b(int x, int y) const { return uchar(rgb[(y * width + x) * 3 + 2]); }
};

// Renders page 1 of a PDF with pdftoppm at the given resolution; returns an empty image on failure.
inline Image render(const QString& pdf, const QString& outBase, int dpi = 72)
{
    Image img;
    ToolResult t = runTool("pdftoppm", {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile", pdf, outBase});
    if (t.exitCode != 0) return img;
    QByteArray ppm = readAll(outBase + ".ppm");
    // P6 header: magic, width, height, maxval separated by whitespace.
    QList<QByteArray> fields;
    qsizetype pos = 0;
    while (fields.size() < 4 && pos < ppm.size()) {
        while (pos < ppm.size() && isspace(uchar(ppm[pos]))) ++pos;
        qsizetype start = pos;
        while (pos < ppm.size() && !isspace(uchar(ppm[pos]))) ++pos;
        fields << ppm.mid(start, pos - start);
    }
    if (fields.size() < 4 || fields[0] != "P6") return img;
    img.width = fields[1].toInt();
    img.height = fields[2].toInt();
    img.rgb = ppm.mid(pos + 1, qsizetype(img.width) * img.height * 3);
    return img;
}

} // namespace pdftest
