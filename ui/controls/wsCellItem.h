// What one cell of a cell list or grid shows: text, an image, a picture of
// a provider, or an image with text, aligned inside the cell. Items are
// made with wsCellItem::Create and owned by whoever holds them.
#pragma once
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/raster/ekPictureKey.h"
#include "include/ekPixelBuffer.h"
#include "ui/core/wsImageHandle.h"

class IWinFont;
class wsImageSource;

// Hands a buffer cell the picture it shows (a portrait, a rendered model).
class wsCellBufferProvider {
public:
    // Null when there is nothing to show for index.
    virtual ekPixelBuffer* GetCellBuffer(int index) = 0;

protected:
    ~wsCellBufferProvider() = default;
};

// Alignment modes, horizontal and vertical alike.
enum wsCellAlign { kAlignStart = 0, kAlignEnd = 1, kAlignCentre = 2 };

class wsCellItem {
public:
    enum Kind { kText = 1, kBuffer = 2, kImage = 3, kOwnImage = 4, kImageText = 5 };

    // Null for any other kind.
    static std::unique_ptr<wsCellItem> Create(int kind);

    virtual ~wsCellItem() = default;
    virtual void SetText(const char*) {}
    // Null for kinds without text.
    virtual const char* GetText() { return nullptr; }
    virtual void SetProvider(wsCellBufferProvider*, int) {}
    virtual void GetProvider(wsCellBufferProvider** provider, int* index);
    // Releases the image held through the old source, then loads path
    // through source (id -1 when either is missing).
    virtual void SetImage(wsImageSource*, const char*) {}
    virtual void SetImageId(int) {}
    virtual int GetImage() { return -1; }
    virtual void SetVAlign(int) {}
    virtual void SetHAlign(int) {}
    virtual int GetVAlign() { return 0; }
    virtual int GetHAlign() { return 0; }
    virtual void SetFont(int, uint16_t) {}
    virtual void GetFont(int* size, uint16_t* colour);
    // Whether the cell keeps an image source of its own; cells without one
    // answer 1.
    virtual int HasOwner() { return 1; }
    // The font, when given, must target the surface already.
    virtual void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) = 0;
    // Adds what Draw reads with that source; unknown unless the kind
    // answers for its own type.
    virtual void AddCellKey(ekPictureKey& key, wsImageSource* source);

    void SetUserValue(int value) { m_nUserValue = value; }
    int GetUserValue() const { return m_nUserValue; }

protected:
    template <typename T>
    bool KeyedAs(const T* self) const {
        return typeid(*self) == typeid(T);
    }
    int m_nUserValue = 0;
};

// The offset of something `size` long in a cell `cell` long.
int wsCellAlignOffset(int mode, int cell, int size);

// Every kind aligns what it shows, centred unless told otherwise.
class wsAlignedCell : public wsCellItem {
public:
    void SetVAlign(int mode) override { m_nVAlign = mode; }
    void SetHAlign(int mode) override { m_nHAlign = mode; }
    int GetVAlign() override { return m_nVAlign; }
    int GetHAlign() override { return m_nHAlign; }

protected:
    int m_nHAlign = kAlignCentre;
    int m_nVAlign = kAlignCentre;
};

class wsTextCell : public wsAlignedCell {
public:
    wsTextCell();
    void SetText(const char* text) override { m_strText = text ? text : ""; }
    const char* GetText() override { return m_strText.c_str(); }
    void SetFont(int size, uint16_t colour) override;
    void GetFont(int* size, uint16_t* colour) override;
    void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) override;
    void AddCellKey(ekPictureKey& key, wsImageSource* source) override;

protected:
    // fitOnly: a text larger than the cell is left out instead of being
    // drawn from the cell's top-left.
    void DrawText(const ekRect& cell, IWinFont* font, bool fitOnly);

    std::string m_strText;
    int m_nFontSize;
    uint16_t m_wColour = 0xFFFF;
};

class wsBufferCell : public wsAlignedCell {
public:
    void SetProvider(wsCellBufferProvider* provider, int index) override;
    void GetProvider(wsCellBufferProvider** provider, int* index) override;
    void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) override;
    void AddCellKey(ekPictureKey& key, wsImageSource* source) override;

private:
    wsCellBufferProvider* m_pProvider = nullptr;
    int m_nIndex = -1;
};

// An image loaded and released through a source of its own; it moves and
// is never copied, so its id is released once.
class wsCellImage : public wsImageHandle {
public:
    void Set(wsImageSource* source, const char* path) { Load(source, path); }
    // 0 when nothing was drawn (no image, or larger than the cell).
    int Draw(ekPixelBuffer* surface, const ekRect& cell, int hAlign, int vAlign) const;
};

// An image of the source the list draws with.
class wsImageCell : public wsAlignedCell {
public:
    void SetImageId(int id) override { m_nImage = id; }
    int GetImage() override { return m_nImage; }
    void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) override;
    void AddCellKey(ekPictureKey& key, wsImageSource* source) override;

private:
    int m_nImage = -1;
};

class wsOwnImageCell : public wsAlignedCell {
public:
    void SetImage(wsImageSource* source, const char* path) override { m_image.Set(source, path); }
    int GetImage() override { return m_image.Id(); }
    void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) override;
    void AddCellKey(ekPictureKey& key, wsImageSource* source) override;

private:
    wsCellImage m_image;
};

class wsImageTextCell : public wsTextCell {
public:
    void SetImage(wsImageSource* source, const char* path) override { m_image.Set(source, path); }
    int GetImage() override { return m_image.Id(); }
    void Draw(ekPixelBuffer* surface, const ekRect& cell, IWinFont* font, wsImageSource* source) override;
    void AddCellKey(ekPictureKey& key, wsImageSource* source) override;

private:
    wsCellImage m_image;
};
