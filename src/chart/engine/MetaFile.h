#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "chart/engine/DisplayList.h"
#include "chart/engine/MetaFilePicture.h"
#include "chart/engine/TextMetrics.h"

class QRectF;

// The chart engine's drawing surface. It records drawing calls into a display list, keeping its
// own descriptions of the pen, the brush and the font and turning a description into an object
// only when a drawing or measuring call needs it (its stale mark is set). CloseMF turns the
// recording into an immutable MetaFilePicture, handed out by hMF; a recording opened with a
// file name is also written there as an enhanced metafile.
//
// States: empty (no recording, no picture), recording (between OpenMF and CloseMF), holding
// (a picture from the last recording). Drawing members outside a recording draw nothing.
// Coordinate sums that would leave 32 bits saturate.
class MetaFile {
  public:
    MetaFile();
    ~MetaFile();
    MetaFile(const MetaFile&) = delete;
    MetaFile& operator=(const MetaFile&) = delete;

    // The frame of the next recording, in drawing units.
    int32_t Top() const { return top_; }
    void SetTop(int32_t value) { top_ = value; }
    int32_t Left() const { return left_; }
    void SetLeft(int32_t value) { left_ = value; }
    int32_t Width() const { return width_; }
    void SetWidth(int32_t value) { width_ = value; }
    int32_t Height() const { return height_; }
    void SetHeight(int32_t value) { height_ = value; }

    // Opens a recording against the reference device (the window handle is accepted for the
    // callers' sake; every recording uses the 96-dpi reference). A held picture is dropped; an
    // open recording is abandoned. With a file name, CloseMF also writes the file.
    void OpenMF(intptr_t hWnd = 0, const QString& fileName = {});
    // Opens a recording that keeps nothing, for measuring: the pen, brush and font members and
    // the measuring members work as in any recording, the drawing members record nothing, and
    // CloseMF leaves the held picture as it was.
    void OpenMeasuringMF();
    void SetMapModeMF(int32_t mode);
    // The held picture's bounds; the outputs are left unchanged when none is held.
    void GetBoundingBox(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom) const;
    // Non-zero exactly while a recording is open.
    intptr_t hDC() const;
    // The held picture, empty when none is held. The MetaFile keeps its share.
    MetaFileHandle hMF() const { return picture_; }
    // Ends the recording and holds its picture. When the recording was opened with a file
    // name and the file cannot be written, the picture is still held and AppError is raised.
    void CloseMF();

    void SetPenStyle(int32_t value);
    void SetPenColour(int32_t value);
    void SetPenWidth(int32_t value);
    void SetPenEndCap(int32_t value);
    void SetBrushColour(int32_t value);
    void SetBrushStyle(int32_t value);
    void SetBrushHatch(int32_t value);
    void SetFontName(const QString& value);
    void SetFontSize(int32_t value);
    void SetFontBold(bool value);
    void SetFontItalic(bool value);
    void SetFontUnderline(bool value);
    void SetFontOrientation(int32_t value);
    void SetFontColour(int32_t value);

    void CircleMF(int32_t x, int32_t y, int32_t radius);
    void LineMF(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void MoveToMF(int32_t x, int32_t y);
    void LineToMF(int32_t x, int32_t y);
    void PolyBezierToMF(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void CloseFigureMF();
    // points holds x and y of point k at 2k and 2k + 1. More than 19 points raise AppError 9
    // before anything is recorded.
    void PolygonMF(const std::vector<int32_t>& points, int32_t count);
    void ParallelogramMF(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
    void PieMF(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t startX,
               int32_t startY, int32_t endX, int32_t endY);
    void PlotPointMF(int32_t x, int32_t y);
    void RectMF(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    // A pie slice from the direction of (x1, y1) anticlockwise to that of (x2, y2), tilted by
    // elevation degrees over a darker side wall. wholePie draws the whole ellipse; without it,
    // a slice whose end points coincide draws nothing. rotation has no effect. An end point on
    // the centre raises AppError 11.
    void SectorMF(int32_t cx, int32_t cy, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  int32_t elevation, int32_t rotation, bool wholePie = false);
    void SetTextAlignMF(int32_t flags);
    // Align 1 centres on x, 2 ends at x, -1 places by hAlign and vAlign (-1..1 across the
    // extent), anything else puts the top left corner at (x, y).
    void PaintTextMF(const QString& text, int32_t x, int32_t y, int32_t align, double hAlign = 0,
                     double vAlign = 0);
    int32_t GetTextWidth(const QString& text);
    int32_t GetTextHeight(const QString& text);
    void BeginPathMF();
    void EndPathMF();
    void StrokeAndFillPathMF();
    void StrokePathMF();
    void SelectClipPathMF();
    void ClearClipPath();
    // Gives up this object's share of the held picture; holders of the handle keep it.
    void ReleaseMetaFile();
    void UpdateGDIResources();

    // Plays a finished picture into the open recording, its frame stretched over target (in
    // drawing units). The recording's own objects and settings are unchanged afterwards.
    void PlayPictureMF(const MetaFilePicture& picture, const QRectF& target);

  private:
    friend struct MetaFileTestPeer;

    enum class PathState { None, Open, Closed };
    struct PathPoints {
        std::vector<QPoint> Points;
        std::vector<uint8_t> Types;
    };
    struct Recording;

    int32_t BuildArcBeziers(int32_t cx, int32_t cy, int32_t r, double a0, double a1, int32_t index,
                            double yScale);
    void RealizePen();
    void RealizeBrush();
    void RealizeFont();
    void DeleteMetaFileHandle();
    DisplayList RecycledList();
    static std::pair<double, double> BezierControlPoints(double p0, double p3, double b1,
                                                         double b2);

    bool IsRecording() const { return recording_ != nullptr; }
    void StartRecording(DisplayList storage, const QString& fileName, bool measuring);
    DisplayItem& Emit(DisplayOp op);
    ObjectId CreateObject(const GdiObject& object);
    ObjectId SelectInto(ObjectId id, ObjectId& slot);
    void DeleteObject(ObjectId id);
    void AddInk(DisplayItem& item, const RectL& box, bool stroked);
    void AddPathPoint(const QPoint& point, uint8_t type);
    void ClosePathFigure();
    QPoint& BufferAt(int32_t index);
    void PolyBezierBuffer(int32_t count);
    void DrawSideWall(int32_t cx, int32_t cy, double r1, int32_t r, double s, double e, double k,
                      int32_t depth);
    GdiFont SelectedFont() const;
    TextExtent MeasureText(const QString& text);
    const GdiPen& SelectedPen() const;

    int32_t top_ = 0;
    int32_t left_ = 0;
    int32_t width_ = 400;
    int32_t height_ = 400;
    // Made non-const so that its storage can be taken back once nobody else holds it.
    std::shared_ptr<MetaFilePicture> picture_;
    std::unique_ptr<Recording> recording_;
    size_t expectedItems_ = 64;
    int32_t savedState_ = 0;

    bool brushMade_ = false;
    bool brushStale_ = false;
    GdiBrush brush_{BrushBits::Solid, 0xFFFFFF, 8};
    ObjectId currentBrush_ = StockObject::WhiteBrush;
    ObjectId previousBrush_ = StockObject::WhiteBrush;

    bool penMade_ = false;
    bool penStale_ = false;
    int32_t penStyle_ = 5;
    int32_t penWidth_ = 1;
    int32_t penColour_ = 0;
    ObjectId currentPen_ = StockObject::BlackPen;
    ObjectId previousPen_ = StockObject::BlackPen;
    int32_t endCap_ = 512;

    bool fontMade_ = false;
    bool fontStale_ = false;
    GdiFont font_;
    ObjectId currentFont_ = StockObject::SystemFont;
    ObjectId previousFont_ = StockObject::SystemFont;

    int32_t textColour_ = 0;
    double horizontalScale_ = 0;
    double verticalScale_ = 0;
    std::array<QPoint, 19> pointBuffer_{};
};
