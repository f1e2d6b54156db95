// clsPdfWriter: a self-contained writer of PDF 1.3 documents, written front to
// back in one pass: pages with inherited resources, vector drawing, reusable page
// objects (form XObjects), the standard and TrueType fonts (declared by name, not
// embedded) measured with built-in metrics, and bitmap images.
//
// Coordinates and lengths are in the unit chosen by ScaleMode, origin at the lower
// left corner of the paper; font sizes are in points. Texts are UTF-8 (or
// Windows-1252 bytes) and are written in Windows-1252. Numbers are written with at
// most 3 decimals and "." whatever the locale. File errors are thrown as
// std::system_error / std::runtime_error to the caller.
//
// Arguments that the writer changes for its caller (the file name of InitPDFFile,
// x of DrawText, BaseFont of the font loaders, Ray of Rectangle, Pie of Arc) are
// taken by reference; each of those operations also accepts a constant value.
#pragma once

#include "pdfFontMetrics.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

class clsPdfWriter {
public:
    clsPdfWriter();
    ~clsPdfWriter();
    clsPdfWriter(const clsPdfWriter&) = delete;
    clsPdfWriter& operator=(const clsPdfWriter&) = delete;

    // ---- Settings (set before InitPDFFile) ----
    void EncodeASCII85(bool value);
    void Margin(float value);       // user units, converted with the ScaleMode in force
    void PaperWidth(float value);   // user units
    void PaperHeight(float value);  // user units
    int16_t Pages() const;          // pages begun so far
    void ScaleMode(int32_t value);  // 0 points, 1 inches, 2 millimetres, 3 centimetres
    void PaperSize(int32_t value);  // 0 A4, 1 A3, 2 Letter, 3 612 x 864 points
    void Orientation(int32_t value);  // 1 landscape (/Rotate 90)
    void Title(const std::string& value);

    // Where a generated file name goes and which processing year it carries
    // (the program folder and the year of the application core).
    void ProgramFolder(const std::string& folder);
    void ProcessingYear(int32_t year);
    // Path of the file opened by the last successful InitPDFFile.
    const std::string& FileName() const { return fileName_; }
    // The stamp of a generated file name, for now: the day of the month, hours,
    // minutes and seconds followed by one pseudo-random digit, in upper-case
    // hexadecimal (qubpdf::FileStamp). The same generator as the names of
    // InitPDFFile, so that files named by a caller (the "_lst_" list) follow it.
    static std::string FileStamp();
    // Every successful InitPDFFile, of any writer, hands the path of the file it
    // opened to this handler (the print module keeps it as the job's file). Not
    // called when the file cannot be created. An empty handler switches it off.
    static void SetFileOpenedHandler(std::function<void(const std::string&)> handler);

    // ---- Document and pages ----
    void InitPDFFile(std::string& strFileName);        // empty: a generated name is written back
    void InitPDFFile(const std::string& strFileName);
    void ClosePDFFile();
    int16_t BeginPage();
    void EndPage();

    // ---- Text ----
    void SetWordSpacing(float W);
    void SetCharSpacing(float W);
    void SetTextHorizontalScaling(float W);  // percent
    void SetTextRenderingMode(float W);      // 0 to 2
    // Align: 0 left, 1 right, 2 centre (x is moved and written back); Rotate in degrees.
    void DrawText(float& x, float Y, const std::string& strTemp, const std::string& FontName, float Fontsize,
                  int32_t Align = 0, float Rotate = 0);
    void DrawText(const float& x, float Y, const std::string& strTemp, const std::string& FontName, float Fontsize,
                  int32_t Align = 0, float Rotate = 0);
    // The same for a caller that keeps x in double precision: the shifted x is written back too.
    void DrawText(double& x, float Y, const std::string& strTemp, const std::string& FontName, float Fontsize,
                  int32_t Align = 0, float Rotate = 0);

    // ---- Vector drawing ----
    // Colour: -255..0 a grey level (0 black, -255 white); above 0 red + 256 green + 65536 blue.
    void SetColorStroke(int32_t rgb);
    void SetColorFill(int32_t rgb);
    void SetDash(float dash_on, float dash_off);
    void SetLineWidth(float W);
    void SetLineCap(int16_t W);
    void SetLineJoin(int16_t W);
    void SetMiterLimit(float W);
    void MoveTo(float x, float Y);
    // Options: 1 stroke, 2 close, 4 fill.
    void LineTo(float x, float Y, int32_t Options = 0);
    void Rectangle(float x, float Y, float xdim, float ydim, int32_t Options, float& Ray);
    void Rectangle(float x, float Y, float xdim, float ydim, int32_t Options = 0, const float& Ray = 0.0f);
    void Curve(float x1, float y1, float X2, float Y2, float X3, float Y3, int32_t Options = 0);
    void DrawCircle(float x, float Y, float Ray, int32_t Options = 0);
    void Arc(float x, float Y, float Ray, float StartAngle, float EndAngle, float Ratio, bool& Pie, float Rotate,
             int16_t Quality, int32_t Options);
    void Arc(float x, float Y, float Ray, float StartAngle, float EndAngle, float Ratio, const bool& Pie,
             float Rotate, int16_t Quality, int32_t Options);

    // ---- Images ----
    // ColorSpace 0 colour (DeviceRGB), anything else grey (DeviceGray).
    bool LoadImgFromBMPFile(const std::string& Name, const std::string& FileName, int32_t ColorSpace);
    void LoadImgFromArray(const std::string& Name, const std::vector<uint8_t>& ImgBuf,
                          const std::vector<uint8_t>& ImgColor, int32_t ImgWidth, int32_t ImgHeight, uint8_t ImgBPP,
                          int32_t ColorSpace);
    void DrawImg(const std::string& Name, float DestX, float DestY, float ImgWidth, float ImgHeight);

    // ---- Fonts (Options: 0 regular, 1 bold, 2 italic, 3 bold italic) ----
    void LoadFontStandard(const std::string& Name, std::string& BaseFont, int32_t Options);
    void LoadFontStandard(const std::string& Name, const std::string& BaseFont, int32_t Options);
    void LoadFont(const std::string& Name, std::string& BaseFont, int32_t Options);
    void LoadFont(const std::string& Name, const std::string& BaseFont, int32_t Options);

    // ---- Reusable page objects ----
    // Options: 2 even pages, 4 odd pages, 8 not page 1 (with 4), 7 every page; 0 only by DrawObject.
    void StartObject(const std::string& Name, int32_t Options);
    void EndObject();
    void DrawObject(const std::string& Name);

    // Width of a text in user units with the metrics of a font loaded by LoadFont
    // (0 for fonts without metrics) and the current text state.
    float Length(const std::string& Phrase, const std::string& FontName, float Fontsize);

private:
    struct FormEntry {
        std::string Name;
        int32_t Options = 0;
    };

    int32_t BeginObj(int32_t& n);
    int32_t BeginObj();
    void EndObj();
    void WriteLine(const std::string& text);
    void WriteRaw(const std::string& bytes);
    void PaintOperator(int32_t Options);
    float ToPoints(double value) const;
    float FromPoints(double value) const;
    std::string Num(double value) const;  // NumToStr with 3 decimals
    void DrawAutoObjects();
    void writeImageStream(const std::string& dictHead, const std::string& data);
    std::string defaultFileName();
    void openFile(std::string& strFileName);

    std::ofstream file_;
    bool fileOpen_ = false;
    uint64_t filePos_ = 0;
    std::string fileName_;
    std::string programFolder_;
    int32_t processingYear_ = 2026;

    std::string title_ = "(senza titolo)";
    float paperWidth_ = 595.2f;
    float paperHeight_ = 842.0f;
    int32_t scaleMode_ = 0;
    int32_t orientation_ = 0;
    float margin_ = 0;
    int32_t pageCount_ = 0;
    bool encodeASCII85_ = false;
    std::string kidsList_;
    std::string fontList_;
    std::string fontIndex_;
    std::string imageList_;
    std::string formList_;
    int32_t resourcesObject_ = 0;
    int32_t lastObject_ = 0;
    uint64_t streamMark_ = 0;
    float charSpacing_ = 0;
    float wordSpacing_ = 0;
    float horizontalScaling_ = 0;
    std::vector<std::string> xrefEntries_;  // index = object number; 0 unused
    std::vector<FormEntry> forms_;
    std::vector<qubpdf::FontEntry> fonts_;  // slot k at index k - 1
};
