#include "clsPdfWriter.h"

#include "pdfBmp.h"
#include "pdfFormat.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

using qubpdf::EscapeString;
using qubpdf::NumToStr;

namespace {

const char kCR = '\r';
const std::string kAuthor = "Qub 2026";
const std::string kCreator = "Qub 2026 - clsPdfWriter";
const std::string kProducer = "Qub 2026 - clsPdfWriter";

std::string withoutSpaces(const std::string& s)
{
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

std::string upper(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string ref(int32_t n)
{
    return std::to_string(n) + " 0 R";
}

// The folder of the running program, or the current folder when it cannot be told.
std::string defaultProgramFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.has_parent_path()) return exe.parent_path().string();
    auto cwd = std::filesystem::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}

std::function<void(const std::string&)>& fileOpenedHandler()
{
    static std::function<void(const std::string&)> handler;
    return handler;
}

// One pseudo-random digit 0-9. The generator is never seeded, so the digits repeat
// in the same order at every start of the program.
int randomDigit()
{
    static std::minstd_rand engine;
    return static_cast<int>(engine() % 10);
}

} // namespace

clsPdfWriter::clsPdfWriter() = default;

clsPdfWriter::~clsPdfWriter()
{
    // An unfinished file stays as far as it got.
    if (file_.is_open()) file_.close();
}

// ---------------------------------------------------------------- settings

void clsPdfWriter::EncodeASCII85(bool value) { encodeASCII85_ = value; }
void clsPdfWriter::Margin(float value) { margin_ = ToPoints(value); }
void clsPdfWriter::PaperWidth(float value) { paperWidth_ = ToPoints(value); }
void clsPdfWriter::PaperHeight(float value) { paperHeight_ = ToPoints(value); }
int16_t clsPdfWriter::Pages() const { return static_cast<int16_t>(pageCount_); }
void clsPdfWriter::ScaleMode(int32_t value) { scaleMode_ = value; }
void clsPdfWriter::Orientation(int32_t value) { orientation_ = value; }
void clsPdfWriter::Title(const std::string& value) { title_ = value; }
void clsPdfWriter::ProgramFolder(const std::string& folder) { programFolder_ = folder; }
void clsPdfWriter::ProcessingYear(int32_t year) { processingYear_ = year; }

void clsPdfWriter::SetFileOpenedHandler(std::function<void(const std::string&)> handler)
{
    fileOpenedHandler() = std::move(handler);
}

void clsPdfWriter::PaperSize(int32_t value)
{
    switch (value) {
    case 0: paperWidth_ = 595.2f; paperHeight_ = 842.0f; break;
    case 1: paperWidth_ = 842.0f; paperHeight_ = 1190.5f; break;
    case 2: paperWidth_ = 612.0f; paperHeight_ = 792.0f; break;
    case 3: paperWidth_ = 612.0f; paperHeight_ = 864.0f; break;
    default: break;
    }
}

// ---------------------------------------------------------------- low level

float clsPdfWriter::ToPoints(double v) const
{
    switch (scaleMode_) {
    case 0: return static_cast<float>(v);
    case 1: return static_cast<float>(v * 72.0);
    case 2: return static_cast<float>(v * 72.0 / 25.4);
    case 3: return static_cast<float>(v * 72.0 / 2.54);
    default: return 0.0f;
    }
}

float clsPdfWriter::FromPoints(double v) const
{
    switch (scaleMode_) {
    case 0: return static_cast<float>(v);
    case 1: return static_cast<float>(v / 72.0);
    case 2: return static_cast<float>(v / 72.0 * 25.4);
    case 3: return static_cast<float>(v / 72.0 * 2.54);
    default: return 0.0f;
    }
}

std::string clsPdfWriter::Num(double value) const { return NumToStr(value, 3); }

void clsPdfWriter::WriteRaw(const std::string& bytes)
{
    if (!fileOpen_) throw std::runtime_error("PDF writer: no file is open");
    file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file_) {
        const int err = errno;
        throw std::system_error(err ? err : EIO, std::generic_category(), "PDF writer: cannot write " + fileName_);
    }
    filePos_ += bytes.size();
}

void clsPdfWriter::WriteLine(const std::string& text)
{
    WriteRaw(text + "\r\n");
}

int32_t clsPdfWriter::BeginObj(int32_t& n)
{
    if (n == 0) n = lastObject_ + 1;
    if (n > lastObject_) {
        lastObject_ = n;
        xrefEntries_.resize(static_cast<std::size_t>(n) + 1);
    }
    std::string pos = std::to_string(filePos_);
    if (pos.size() < 10) pos.insert(0, 10 - pos.size(), '0');
    xrefEntries_[static_cast<std::size_t>(n)] = pos.substr(pos.size() - 10) + " 00000 n";
    WriteLine(std::to_string(n) + " 0 obj");
    return n;
}

int32_t clsPdfWriter::BeginObj()
{
    int32_t n = 0;
    return BeginObj(n);
}

void clsPdfWriter::EndObj() { WriteLine("endobj"); }

// ---------------------------------------------------------------- document

std::string clsPdfWriter::FileStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return qubpdf::FileStamp(local, randomDigit());
}

std::string clsPdfWriter::defaultFileName()
{
    const std::string hex = FileStamp();
    const std::string folder = programFolder_.empty() ? defaultProgramFolder() : programFolder_;
    const std::string name = "qub_" + std::to_string(processingYear_) + "_prn_" + hex + ".pdf";
    return (std::filesystem::path(folder) / name).string();
}

void clsPdfWriter::openFile(std::string& strFileName)
{
    if (file_.is_open()) file_.close();  // an earlier file is left unfinished
    fileOpen_ = false;
    if (strFileName.empty()) strFileName = defaultFileName();

    file_.clear();
    file_.open(strFileName, std::ios::binary | std::ios::out | std::ios::trunc);
    if (!file_.is_open()) {
        const int err = errno;
        throw std::system_error(err ? err : ENOENT, std::generic_category(),
                                "PDF writer: cannot create " + strFileName);
    }
    fileOpen_ = true;
    filePos_ = 0;

    // A new document starts from nothing; only the settings carry over.
    pageCount_ = 0;
    kidsList_.clear();
    fontList_.clear();
    fontIndex_.clear();
    imageList_.clear();
    formList_.clear();
    forms_.clear();
    fonts_.clear();
    resourcesObject_ = 0;
    streamMark_ = 0;
    xrefEntries_.clear();
    charSpacing_ = 0;  // the text state of a new writer: texts measure 0 until the first page
    wordSpacing_ = 0;
    horizontalScaling_ = 0;

    WriteLine("%PDF-1.3");
    lastObject_ = 0;

    int32_t n = 1;
    BeginObj(n);
    WriteLine(std::string("<<") + kCR + "/Title (" + EscapeString(qubpdf::ToWin1252(title_)) + ")" + kCR
              + "/Author (" + EscapeString(kAuthor) + ")" + kCR + "/Creator  (" + EscapeString(kCreator) + ")" + kCR
              + "/Producer (" + EscapeString(kProducer) + ")" + kCR + "/CreationDate ("
              + qubpdf::PdfDate(std::time(nullptr)) + ")" + kCR + ">>");
    EndObj();

    n = 2;
    BeginObj(n);
    WriteLine(std::string("<<") + kCR + "/Type /Catalog" + kCR + "/Pages 3 0 R" + kCR + "/PageLayout /OneColumn" + kCR
              + "/PageMode /UseNone" + kCR + "/Lang (it) " + kCR
              + "/ViewerPreferences << /HideToolbar false /DisplayDocTitle true /HideWindowUI false >>" + kCR + ">>");
    EndObj();

    lastObject_ = 4;  // 3 (page tree root) and 4 (resources) are written at closing
    xrefEntries_.resize(5);
    fileName_ = strFileName;
    if (const auto& handler = fileOpenedHandler()) handler(fileName_);
}

void clsPdfWriter::InitPDFFile(std::string& strFileName) { openFile(strFileName); }

void clsPdfWriter::InitPDFFile(const std::string& strFileName)
{
    std::string name = strFileName;
    openFile(name);
}

int16_t clsPdfWriter::BeginPage()
{
    if (pageCount_ >= 32767) throw std::overflow_error("PDF writer: too many pages");
    ++pageCount_;
    const int32_t p = BeginObj();
    WriteLine(std::string("<<") + kCR + "/Type /Page" + kCR + "/Parent 3 0 R" + kCR + "/Contents " + ref(p + 1) + kCR
              + ">>");
    EndObj();
    kidsList_ += std::to_string(p) + " 0 R ";
    int32_t c = p + 1;
    BeginObj(c);
    WriteLine("<< /Length " + ref(p + 2) + " >>" + kCR + "stream");
    streamMark_ = filePos_;
    DrawAutoObjects();
    charSpacing_ = 0;
    wordSpacing_ = 0;
    horizontalScaling_ = 100;
    return static_cast<int16_t>(pageCount_);
}

void clsPdfWriter::EndPage()
{
    streamMark_ = filePos_ - streamMark_;
    WriteLine("endstream");
    EndObj();
    BeginObj();
    WriteLine(std::to_string(streamMark_));
    EndObj();
}

void clsPdfWriter::ClosePDFFile()
{
    int32_t n = 4;
    resourcesObject_ = BeginObj(n);
    std::string res = std::string("<<") + kCR;
    if (!fontList_.empty()) res += std::string("/Font <<") + kCR + fontList_ + ">>" + kCR;
    res += "/ProcSet [/PDF /Text";
    if (!imageList_.empty()) res += " /ImageB /ImageC /ImageI";
    res += std::string(" ]") + kCR;
    if (!imageList_.empty() || !formList_.empty())
        res += std::string("/XObject <<") + kCR + imageList_ + kCR + formList_ + ">>" + kCR;
    res += ">>";
    WriteLine(res);
    EndObj();

    n = 3;
    BeginObj(n);
    WriteLine(std::string("<<") + kCR + "/Type /Pages" + kCR + "/Count " + std::to_string(pageCount_) + kCR
              + "/MediaBox [0 0 " + Num(paperWidth_) + " " + Num(paperHeight_) + "]" + kCR + "/CropBox ["
              + Num(margin_) + " " + Num(margin_) + " " + Num(paperWidth_ - margin_) + " "
              + Num(paperHeight_ - margin_) + "]" + kCR + (orientation_ == 1 ? "/Rotate 90" : "") + kCR + "/Kids ["
              + kidsList_ + " ]" + kCR + "/Resources " + ref(resourcesObject_) + kCR + ">>");
    EndObj();

    const uint64_t xref = filePos_;
    WriteLine("xref");
    WriteLine("0 " + std::to_string(lastObject_ + 1));
    WriteLine("0000000000 65535 f");
    for (int32_t i = 1; i <= lastObject_; ++i) {
        const std::string& e = xrefEntries_[static_cast<std::size_t>(i)];
        // A number never started (not possible with this writer's own calls) is a free entry.
        WriteLine(e.empty() ? std::string("0000000000 65535 f") : e);
    }
    WriteLine(std::string("trailer") + kCR + "<<" + kCR + "/Size " + std::to_string(lastObject_ + 1) + kCR
              + "/Info 1 0 R" + kCR + "/Root 2 0 R" + kCR + ">>");
    WriteLine(std::string("startxref") + kCR + std::to_string(xref));
    WriteLine(std::string("%%EOF") + kCR);
    file_.flush();
    if (!file_) {
        const int err = errno;
        throw std::system_error(err ? err : EIO, std::generic_category(), "PDF writer: cannot write " + fileName_);
    }
    file_.close();
    fileOpen_ = false;
}

// ---------------------------------------------------------------- text

void clsPdfWriter::SetWordSpacing(float W)
{
    wordSpacing_ = W;
    WriteLine(Num(W) + " Tw");
}

void clsPdfWriter::SetCharSpacing(float W)
{
    charSpacing_ = W;
    WriteLine(Num(W) + " Tc");
}

void clsPdfWriter::SetTextHorizontalScaling(float W)
{
    horizontalScaling_ = W;
    WriteLine(Num(W) + " Tz");
}

void clsPdfWriter::SetTextRenderingMode(float W)
{
    if (W >= 0 && W <= 2) WriteLine(Num(W) + " Tr");
}

void clsPdfWriter::DrawText(float& x, float Y, const std::string& strTemp, const std::string& FontName,
                            float Fontsize, int32_t Align, float Rotate)
{
    if (Align == 1) x = x - Length(strTemp, FontName, Fontsize);
    else if (Align == 2) x = x - Length(strTemp, FontName, Fontsize) / 2;
    WriteLine("BT");
    WriteLine("/" + FontName + " " + Num(Fontsize) + " Tf");
    if (Rotate != 0) {
        const float k = 3.141592f / 180.0f;
        const float angle = Rotate * k;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        WriteLine(Num(c) + " " + Num(s) + " " + Num(-s) + " " + Num(c) + " " + Num(ToPoints(x)) + " "
                  + Num(ToPoints(Y)) + " Tm");
    } else {
        WriteLine(Num(ToPoints(x)) + " " + Num(ToPoints(Y)) + " Td");
    }
    WriteLine("(" + EscapeString(qubpdf::ToWin1252(strTemp)) + ") Tj");
    WriteLine("ET");
}

void clsPdfWriter::DrawText(double& x, float Y, const std::string& strTemp, const std::string& FontName,
                            float Fontsize, int32_t Align, float Rotate)
{
    float single = static_cast<float>(x);
    DrawText(single, Y, strTemp, FontName, Fontsize, Align, Rotate);
    if (Align == 1 || Align == 2) x = single;
}

void clsPdfWriter::DrawText(const float& x, float Y, const std::string& strTemp, const std::string& FontName,
                            float Fontsize, int32_t Align, float Rotate)
{
    float copy = x;
    DrawText(copy, Y, strTemp, FontName, Fontsize, Align, Rotate);
}

float clsPdfWriter::Length(const std::string& Phrase, const std::string& FontName, float Fontsize)
{
    const std::string key = upper("<" + FontName + ">");
    const std::size_t at = upper(fontIndex_).find(key);
    if (at == std::string::npos) return 0.0f;
    const int slot = std::stoi(fontIndex_.substr(at + key.size(), 4));
    if (slot < 1 || slot > static_cast<int>(fonts_.size())) return 0.0f;
    const qubpdf::FontEntry& f = fonts_[static_cast<std::size_t>(slot) - 1];

    const std::string text = qubpdf::ToWin1252(Phrase);
    double sum = 0;
    long spaces = 0;
    for (char ch : text) {
        const int c = static_cast<unsigned char>(ch);
        sum += (c >= f.FirstChar && c <= f.LastChar) ? f.Widths[static_cast<std::size_t>(c)] : f.MissingWidth;
        if (c == 32) ++spaces;
    }
    const float width = static_cast<float>(
        (sum * Fontsize / 1000.0 + spaces * static_cast<double>(wordSpacing_)
         + static_cast<double>(text.size()) * charSpacing_)
        * horizontalScaling_ / 100.0);
    return FromPoints(width);
}

void clsPdfWriter::LoadFontStandard(const std::string& Name, std::string& BaseFont, int32_t Options)
{
    BaseFont = withoutSpaces(BaseFont);
    const char* suffix = Options == 1 ? ",Bold" : Options == 2 ? ",Italic" : Options == 3 ? ",BoldItalic" : "";
    const int32_t n = BeginObj();
    WriteLine("<< /Type /Font /Subtype /Type1 /Name /" + Name + " /BaseFont /" + BaseFont + suffix
              + " /Encoding /WinAnsiEncoding >>");
    EndObj();
    fontList_ += "/" + Name + " " + std::to_string(n) + " 0 R " + kCR;
}

void clsPdfWriter::LoadFontStandard(const std::string& Name, const std::string& BaseFont, int32_t Options)
{
    std::string copy = BaseFont;
    LoadFontStandard(Name, copy, Options);
}

void clsPdfWriter::LoadFont(const std::string& Name, std::string& BaseFont, int32_t Options)
{
    fonts_.emplace_back();  // the slot is taken even when the style turns out to be invalid
    const std::size_t slot = fonts_.size();
    BaseFont = upper(withoutSpaces(BaseFont));
    qubpdf::FontEntry entry = qubpdf::FontForFamily(BaseFont, Options);  // throws std::out_of_range
    fonts_[slot - 1] = entry;

    const int32_t n = BeginObj();
    std::string head = std::string("<< /Type /Font ") + kCR + "/Subtype /TrueType" + kCR + "/Name /" + Name + kCR
                       + "/BaseFont /" + entry.BaseFont + kCR + "/FirstChar " + std::to_string(entry.FirstChar) + kCR
                       + "/LastChar " + std::to_string(entry.LastChar) + kCR + "/FontDescriptor " + ref(n + 1) + kCR
                       + "/Encoding /WinAnsiEncoding" + kCR + "/Widths [";
    WriteLine(head);
    std::string line;
    int count = 0;
    for (int c = entry.FirstChar; c <= entry.LastChar; ++c) {
        line += Num(entry.Widths[static_cast<std::size_t>(c)]) + " ";
        if (++count % 16 == 0) {
            WriteLine(line);
            line.clear();
        }
    }
    if (!line.empty()) WriteLine(line);
    WriteLine("] >>");
    EndObj();

    fontList_ += "/" + Name + " " + std::to_string(n) + " 0 R " + kCR;
    std::string slotText = std::to_string(slot);
    if (slotText.size() < 4) slotText.insert(0, 4 - slotText.size(), '0');
    fontIndex_ += "<" + Name + ">" + slotText + ";";

    BeginObj();
    WriteLine(std::string("<<") + kCR + "/Type /FontDescriptor" + kCR + "/FontName /" + entry.BaseFont + kCR
              + entry.Descriptor + kCR + ">>");
    EndObj();
}

void clsPdfWriter::LoadFont(const std::string& Name, const std::string& BaseFont, int32_t Options)
{
    std::string copy = BaseFont;
    LoadFont(Name, copy, Options);
}

// ---------------------------------------------------------------- vector drawing

void clsPdfWriter::PaintOperator(int32_t Options)
{
    const bool stroke = Options & 1, close = Options & 2, fill = Options & 4;
    if (stroke && close && fill) WriteLine("b");
    else if (stroke && fill) WriteLine("B");
    else if (fill) WriteLine("f");
    else {
        if (close) WriteLine("h");
        if (stroke) WriteLine("S");
    }
}

namespace {

std::string colourText(int32_t rgb, const char* greyOp, const char* rgbOp)
{
    if (rgb >= -255 && rgb <= 0) return NumToStr(-rgb / 255.0f) + " " + greyOp;
    const uint32_t v = static_cast<uint32_t>(rgb);
    const float r = static_cast<float>(v & 0xFF) / 255.0f;
    const float g = static_cast<float>((v >> 8) & 0xFF) / 255.0f;
    const float b = static_cast<float>((v >> 16) & 0xFF) / 255.0f;
    return NumToStr(r) + " " + NumToStr(g) + " " + NumToStr(b) + " " + rgbOp;
}

} // namespace

void clsPdfWriter::SetColorStroke(int32_t rgb) { WriteLine(colourText(rgb, "G", "RG")); }
void clsPdfWriter::SetColorFill(int32_t rgb) { WriteLine(colourText(rgb, "g", "rg")); }

void clsPdfWriter::SetDash(float dash_on, float dash_off)
{
    if (dash_on == 0 && dash_off == 0) WriteLine("[ ] 0 d");
    else WriteLine("[" + Num(ToPoints(dash_on)) + " " + Num(ToPoints(dash_off)) + "] 0 d");
}

void clsPdfWriter::SetLineWidth(float W) { WriteLine(Num(ToPoints(W)) + " w"); }

void clsPdfWriter::SetLineCap(int16_t W)
{
    if (W >= 0 && W <= 2) WriteLine(std::to_string(W) + " J");
}

void clsPdfWriter::SetLineJoin(int16_t W)
{
    if (W >= 0 && W <= 2) WriteLine(std::to_string(W) + " j");
}

void clsPdfWriter::SetMiterLimit(float W)
{
    if (W >= 1) WriteLine(Num(W) + " M");
}

void clsPdfWriter::MoveTo(float x, float Y) { WriteLine(Num(ToPoints(x)) + " " + Num(ToPoints(Y)) + " m"); }

void clsPdfWriter::LineTo(float x, float Y, int32_t Options)
{
    WriteLine(Num(ToPoints(x)) + " " + Num(ToPoints(Y)) + " l");
    PaintOperator(Options);
}

void clsPdfWriter::Curve(float x1, float y1, float X2, float Y2, float X3, float Y3, int32_t Options)
{
    WriteLine(Num(ToPoints(x1)) + " " + Num(ToPoints(y1)) + " " + Num(ToPoints(X2)) + " " + Num(ToPoints(Y2)) + " "
              + Num(ToPoints(X3)) + " " + Num(ToPoints(Y3)) + " c");
    PaintOperator(Options);
}

void clsPdfWriter::Rectangle(float x, float Y, float xdim, float ydim, int32_t Options, float& Ray)
{
    WriteLine("n");
    if (Ray <= 0) {
        WriteLine(Num(ToPoints(x)) + " " + Num(ToPoints(Y)) + " " + Num(ToPoints(xdim)) + " " + Num(ToPoints(ydim))
                  + " re");
    } else {
        float R = Ray;
        if (xdim / 2.0f < R) R = xdim / 2.0f;
        if (ydim / 2.0f < R) R = ydim / 2.0f;
        Ray = R;
        const float e = R * 0.55f;
        const float w = xdim, h = ydim;
        MoveTo(x + R, Y);
        LineTo(x + w - R, Y, 0);
        Curve(x + w - R + e, Y, x + w, Y + R - e, x + w, Y + R, 0);
        LineTo(x + w, Y + h - R, 0);
        Curve(x + w, Y + h - R + e, x + w - R + e, Y + h, x + w - R, Y + h, 0);
        LineTo(x + R, Y + h, 0);
        Curve(x + R - e, Y + h, x, Y + h - R + e, x, Y + h - R, 0);
        LineTo(x, Y + R, 0);
        Curve(x, Y + R - e, x + R - e, Y, x + R, Y, 0);
    }
    PaintOperator(Options);
}

void clsPdfWriter::Rectangle(float x, float Y, float xdim, float ydim, int32_t Options, const float& Ray)
{
    float copy = Ray;
    Rectangle(x, Y, xdim, ydim, Options, copy);
}

void clsPdfWriter::DrawCircle(float x, float Y, float Ray, int32_t Options)
{
    const float R = Ray;
    const float kR = 0.55f * R;
    MoveTo(x, Y - R);
    Curve(x + kR, Y - R, x + R, Y - kR, x + R, Y, 0);
    Curve(x + R, Y + kR, x + kR, Y + R, x, Y + R, 0);
    Curve(x - kR, Y + R, x - R, Y + kR, x - R, Y, 0);
    Curve(x - R, Y - kR, x - kR, Y - R, x, Y - R, 0);
    PaintOperator(Options);
}

void clsPdfWriter::Arc(float x, float Y, float Ray, float StartAngle, float EndAngle, float Ratio, bool& Pie,
                       float Rotate, int16_t Quality, int32_t Options)
{
    WriteLine("n");
    MoveTo(x, Y);
    if (Options & 4) Pie = true;
    const float k = 3.141592f / 180.0f;
    const float sr = std::sin(-k * Rotate);
    const float cr = std::cos(-k * Rotate);

    auto point = [&](float a, bool first) {
        const float t = k * a;
        const float px = Ray * std::cos(t);
        const float py = Ratio * Ray * std::sin(t);
        const float dx = cr * px + sr * py;
        const float dy = -sr * px + cr * py;
        if (!Pie && first) MoveTo(x + dx, Y + dy);
        LineTo(x + dx, Y + dy, 0);
    };

    if (Quality == 0) {
        // No step: only the start point, instead of looping for ever.
        point(StartAngle, true);
    } else {
        // Angles are taken as start + i * step, so that the loop always ends.
        const double span = (static_cast<double>(EndAngle) - StartAngle) / Quality;
        if (span >= 0) {
            const long steps = static_cast<long>(std::floor(span + 1e-6));
            for (long i = 0; i <= steps; ++i)
                point(static_cast<float>(StartAngle + static_cast<double>(i) * Quality), i == 0);
        }
    }
    if (Pie) LineTo(x, Y, 0);
    PaintOperator(Options);
}

void clsPdfWriter::Arc(float x, float Y, float Ray, float StartAngle, float EndAngle, float Ratio, const bool& Pie,
                       float Rotate, int16_t Quality, int32_t Options)
{
    bool copy = Pie;
    Arc(x, Y, Ray, StartAngle, EndAngle, Ratio, copy, Rotate, Quality, Options);
}

// ---------------------------------------------------------------- reusable page objects

void clsPdfWriter::StartObject(const std::string& Name, int32_t Options)
{
    const int32_t c = BeginObj();
    WriteLine(std::string("<<") + kCR + "/Type /XObject" + kCR + "/Subtype /Form" + kCR + "/FormType 1" + kCR
              + "/Name /" + Name + kCR + "/BBox [" + Num(margin_) + " " + Num(margin_) + " "
              + Num(paperWidth_ - margin_) + " " + Num(paperHeight_ - margin_) + "]" + kCR + "/Matrix [1 0 0 1 0 0]"
              + kCR + "/Length " + ref(c + 1) + " >>" + kCR + "stream");
    streamMark_ = filePos_;
    formList_ += "/" + Name + " " + std::to_string(c) + " 0 R " + kCR;
    forms_.push_back({Name, Options});
}

void clsPdfWriter::EndObject() { EndPage(); }

void clsPdfWriter::DrawObject(const std::string& Name) { WriteLine("/" + Name + " Do"); }

void clsPdfWriter::DrawAutoObjects()
{
    const int32_t p = pageCount_;
    for (const FormEntry& f : forms_) {
        const int32_t o = f.Options;
        const bool all = (o & 7) == 7;
        const bool even = p % 2 == 0 && (o & 2);
        const bool odd = p % 2 == 1 && (o & 4) && !((o & 8) && p == 1);
        if (all || even || odd) DrawObject(f.Name);
    }
}

// ---------------------------------------------------------------- images

bool clsPdfWriter::LoadImgFromBMPFile(const std::string& Name, const std::string& FileName, int32_t ColorSpace)
{
    qubpdf::BmpImage img;
    if (!qubpdf::ReadBMP(FileName, ColorSpace, img)) return false;
    LoadImgFromArray(Name, img.pixels, img.colorTable, img.width, img.height, img.bitCount, ColorSpace);
    return true;
}

void clsPdfWriter::writeImageStream(const std::string& dictHead, const std::string& data)
{
    // "stream" is followed by CR LF, so that data beginning with a line feed is read
    // as data; the line end before "endstream" is not part of /Length.
    WriteLine(dictHead + kCR + "stream");
    WriteRaw(data);
    WriteRaw("\r\n");
    WriteLine("endstream");
}

void clsPdfWriter::LoadImgFromArray(const std::string& Name, const std::vector<uint8_t>& ImgBuf,
                                    const std::vector<uint8_t>& ImgColor, int32_t ImgWidth, int32_t ImgHeight,
                                    uint8_t ImgBPP, int32_t ColorSpace)
{
    if (ImgBPP != 1 && ImgBPP != 4 && ImgBPP != 8 && ImgBPP != 24)
        throw std::invalid_argument("PDF writer: unsupported bits per pixel " + std::to_string(ImgBPP));
    // A buffer that does not match the declared size would give a picture that no viewer reads right.
    const uint64_t w = ImgWidth > 0 ? static_cast<uint64_t>(ImgWidth) : 0;
    const uint64_t h = ImgHeight > 0 ? static_cast<uint64_t>(ImgHeight) : 0;
    const uint64_t perPixel = ColorSpace == 0 ? 3 : 1;
    const uint64_t expected = ImgBPP == 24 ? w * h * perPixel : (w * ImgBPP + 7) / 8 * h;
    if (w == 0 || h == 0 || ImgBuf.size() != expected)
        throw std::invalid_argument("PDF writer: image " + Name + " does not match its size");
    if (ImgBPP <= 8 && ImgColor.size() < (uint64_t{1} << ImgBPP) * perPixel)
        throw std::invalid_argument("PDF writer: colour table of image " + Name + " is too short");
    const int32_t n = BeginObj();
    std::string head = std::string("<<") + kCR + "/Type /XObject" + kCR + "/Subtype /Image" + kCR + "/Name /" + Name
                       + kCR + "/Width " + std::to_string(ImgWidth) + kCR + "/Height " + std::to_string(ImgHeight);
    if (encodeASCII85_) head += std::string(1, kCR) + "/Filter /ASCII85Decode";
    WriteLine(head);
    const std::string space = ColorSpace == 0 ? "DeviceRGB" : "DeviceGray";
    if (ImgBPP == 24) {
        WriteLine(std::string("/BitsPerComponent 8") + kCR + "/ColorSpace /" + space + kCR + "/Length " + ref(n + 1));
    } else {
        WriteLine("/BitsPerComponent " + std::to_string(ImgBPP) + kCR + "/ColorSpace [/Indexed /" + space + " "
                  + std::to_string((1 << ImgBPP) - 1) + " " + ref(n + 2) + "]" + kCR + "/Length " + ref(n + 1));
    }
    const std::string data = encodeASCII85_ ? qubpdf::ASCII85Encode(ImgBuf) : std::string(ImgBuf.begin(), ImgBuf.end());
    writeImageStream(">>", data);
    EndObj();
    imageList_ += "/" + Name + " " + std::to_string(n) + " 0 R " + kCR;

    BeginObj();
    WriteLine(std::to_string(data.size()));  // every byte of the stream, the "~>" marker included
    EndObj();

    if (ImgBPP > 8) return;
    const std::string table =
        encodeASCII85_ ? qubpdf::ASCII85Encode(ImgColor) : std::string(ImgColor.begin(), ImgColor.end());
    BeginObj();
    std::string dict = "<<";
    if (encodeASCII85_) dict += std::string(1, kCR) + "/Filter /ASCII85Decode";
    dict += "/Length " + std::to_string(table.size()) + " >>";
    writeImageStream(dict, table);
    EndObj();
}

void clsPdfWriter::DrawImg(const std::string& Name, float DestX, float DestY, float ImgWidth, float ImgHeight)
{
    const float w = ToPoints(ImgWidth), h = ToPoints(ImgHeight), x = ToPoints(DestX), y = ToPoints(DestY);
    WriteLine(std::string("q") + kCR + Num(w) + "  0 0 " + Num(-h) + " " + Num(x) + " " + Num(y) + " cm" + kCR + "/"
              + Name + " Do" + kCR + "Q");
}
