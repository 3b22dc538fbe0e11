// The messenger's own controls: a label laid out as rich text, the bars of
// the open chats in "MessageTip", and the grid of faces of the face picker.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/controls/IScrollTarget.h"
#include "ui/core/wsControl.h"
#include "ui/text/wsRichText.h"

class UIQChatDialog;

// Its text wraps at the control's width and keeps its colour codes.
class QQTextLabel : public wsControl {
public:
    ~QQTextLabel() override;
    int OnCreate() override;
    void SetName(const char* text) override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned) override {}
    const wsRichText& Text() const { return m_Text; }

private:
    wsRichText m_Text;
};

// One bar per open chat, six of 17 pixels from the first visible one; a
// chat with unread messages blinks.
class wsQQChatList : public wsControl, public IScrollTarget {
public:
    enum { kRows = 6, kRowHeight = 17, kBlinkMs = 200, kTipBelow = 20, kTipChars = 64 };
    enum { kStateNormal = 0, kStateHover = 1, kStatePressed = 3 };
    enum { kNotifyOpened = 1 };
    enum { kNormal, kActive, kPressed, kEffect, kDisabled, kImages };

    ~wsQQChatList() override;
    int OnCreate() override;
    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;
    void OnMouseLeave() override;
    const char* GetTipText() override { return m_strTip.c_str(); }

    int GetMaxScrollPos() override;
    int GetPageLines() override { return kRows; }
    void SetScrollPos(int pos) override;
    int GetScrollPos() override { return m_nFirst; }
    wsControl* GetOwnerControl() override { return this; }

    void Bind(std::vector<UIQChatDialog*>* chats) { m_pChats = chats; }
    bool BlinkOn() const { return m_bBlink; }
    // The picture the row of the dialog shows now.
    int ImageOfRow(int index) const;
    int Image(int kind) const { return m_nImages[kind]; }

private:
    int RowAt(int x, int y) const;
    int Count() const { return m_pChats ? int(m_pChats->size()) : 0; }

    std::vector<UIQChatDialog*>* m_pChats = nullptr;
    int m_nFirst = 0;
    int m_nHover = -1;
    int m_nHoverState = kStateNormal;
    bool m_bBlink = false;
    unsigned m_nBlinkClock = 0;
    int m_nImages[kImages] = {-1, -1, -1, -1, -1};
};

// Ten faces a row, four rows a page, each in a 30-pixel cell with a pixel
// between cells; a release on a face reports its index.
class QQFaceGrid : public wsControl {
public:
    enum { kCell = 30, kGap = 1, kColumns = 10, kRowsPerPage = 4, kPerPage = 40, kFrameMs = 100 };
    enum { kNotifyPicked = 1 };

    void Draw(ekPixelBuffer* surface) override;
    void Update(unsigned ms) override;
    int OnEvent(uint32_t code, uint32_t data, uint32_t modifiers) override;

    // The face under the point, -1 in a gap or past the last face.
    int FaceAt(int x, int y) const;
    int Pages() const;
    void SetPage(int page) { m_nPage = page; }
    int Page() const { return m_nPage; }
    int Picked() const { return m_nPicked; }

private:
    int m_nPage = 0;
    int m_nPicked = -1;
    unsigned m_nFrameClock = 0;
};
