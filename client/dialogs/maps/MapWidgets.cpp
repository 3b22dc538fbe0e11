/*
 * Times and draws the small controls of the map windows and holds the helpers their dialogs share
 * for buttons, read-outs, cursor and sounds. The timed controls gather milliseconds in Update and
 * turn them into a colour or a frame number, which drawing then reads. The notice animation needs
 * its image set before Start, because the frame count is taken there. The world map image turns
 * drag events into a scroll offset that its Draw uses as the source rectangle, while pointer entry
 * and exit go to the parent dialog as notifications.
 */
#include "client/dialogs/maps/MapWidgets.h"

#include <cstdio>

#include "base/ekRef.h"
#include "base/ekRegistry.h"
#include "engine/image/ekMGFFFormat.h"
#include "engine/raster/ekSpriteDraw.h"
#include "client/shell/text/CHotKeyTable.h"
#include "client/dialogs/maps/AreaMapWalk.h"
#include "client/shell/text/GameString.h"
#include "include/I3DAudio.h"
#include "ui/controls/wsButton.h"
#include "ui/controls/wsControlOps.h"
#include "ui/controls/wsValueBar.h"
#include "ui/core/wsDialogBase.h"
#include "ui/core/wsInput.h"

void BlinkLabel::Update(unsigned ms) {
    wsLabel::Update(ms);
    m_dwElapsed += ms;
    if (m_dwElapsed <= kPeriodMs)
        return;
    m_bLit = !m_bLit;
    SetTextColor(m_bLit ? kLitColour : kDimColour);
    // Keeps the part beyond whole periods, so the rhythm does not drift: 650 ms leaves 50. A long
    // gap still flips the colour once, not once per period passed.
    m_dwElapsed %= kPeriodMs;
}

void HotSpotPicture::Draw(ekPixelBuffer* surface) {
    if (!m_pImageSource)
        return;
    int dx = 0, dy = 0;
    m_pImageSource->GetFrameOffset(m_nImage, &dx, &dy);
    m_pImageSource->DrawImage(m_nImage, m_tWndRect.left + dx, m_tWndRect.top + dy, surface);
}

void NoticeAnimPicture::Start(unsigned delayMs) {
    m_dwDelay = delayMs;
    m_dwElapsed = 0;
    m_nFrame = 0;
    // Without an image or its source the count is 0, so the animation counts as finished at once
    // and neither sound nor picture comes.
    m_nFrames = m_nImage >= 1 && m_pImageSource ? m_pImageSource->GetFrameCount(m_nImage) : 0;
    m_bSoundPlayed = 0;
}

void NoticeAnimPicture::Stop() {
    m_nFrames = m_nImage >= 1 && m_pImageSource ? m_pImageSource->GetFrameCount(m_nImage) : 0;
    // A frame equal to the count is the finished state that Update and Draw test for; Start is
    // what leaves it again.
    m_nFrame = m_nFrames;
    m_nRestartDelay = -1;
}

void NoticeAnimPicture::Update(unsigned ms) {
    m_dwElapsed += ms;
    // Must come before the subtractions below: both times are unsigned, so an elapsed time short
    // of the delay would wrap to a huge difference.
    if (m_nFrame >= m_nFrames || m_dwElapsed < m_dwDelay)
        return;
    if (m_nFrame == 0 && !m_bSoundPlayed) {
        // Set before the lookup, so a missing audio object is not asked for again at later updates
        // of frame 0.
        m_bSoundPlayed = 1;
        ekRef<I3DAudio> sound(ekGetPublished<I3DAudio>("I3DAudio"));
        if (sound)
            sound->PlaySound(kSound, 0);
    }
    if (m_dwElapsed - m_dwDelay <= kFrameMs)
        return;
    // With a delay of 1500 and 1700 ms gathered, this step leaves 1650 and moves one frame; the
    // loop below then stops at 1550. Time is taken off only while more than 50 ms lie beyond the
    // delay, so the clock cannot fall back before it and hide the picture.
    m_dwElapsed -= kFrameMs;
    if (m_nImage >= 1 && m_nFrame < m_nFrames)
        ++m_nFrame;
    // Time beyond one step is dropped: one frame per update at most.
    while (m_dwElapsed - m_dwDelay > kFrameMs)
        m_dwElapsed -= kFrameMs;
}

void NoticeAnimPicture::Draw(ekPixelBuffer* surface) {
    if (m_dwElapsed < m_dwDelay || m_nFrame >= m_nFrames || !m_pImageSource)
        return;
    // GetFrameRecord takes no frame number, so the frame has to be chosen first.
    m_pImageSource->SetFrame(m_nImage, m_nFrame);
    const ekMGFFFrame* f = m_pImageSource->GetFrameRecord(m_nImage);
    if (!f || !f->sprite)
        return;
    // Puts the frame's anchor on the centre of the control: with cx 120, left 5 and anchorX 20 the
    // sprite starts at 105.
    const int cx = (m_tWndRect.left + m_tWndRect.right) / 2, cy = (m_tWndRect.top + m_tWndRect.bottom) / 2;
    ekDrawSpriteAdd(cx + int(f->left) - int(f->anchorX), cy + int(f->top) - int(f->anchorY), f->sprite, surface);
}

WorldMapImageCtrl::~WorldMapImageCtrl() { wsReleaseImage(this, &m_nImage); }

void WorldMapImageCtrl::OnMouseEnter() { MapImageCtrlEnter(this); }
void WorldMapImageCtrl::OnMouseLeave() { MapImageCtrlLeave(this); }

void WorldMapImageCtrl::SetImage(const char* path) {
    wsReleaseImage(this, &m_nImage);
    m_nImage = wsLoadImage(this, path);
}

void WorldMapImageCtrl::Draw(ekPixelBuffer* surface) {
    ekSprite* sprite = GetImageFrame(m_nImage);
    if (!sprite)
        return;
    // The source rectangle is as large as the control and starts at the scroll offset; the limits
    // in OnEvent keep a drag from moving it past the image.
    ekDrawSpriteRect(m_tWndRect.left, m_tWndRect.top, m_nScrollX, m_nScrollY, m_nScrollX + Width(),
                     m_nScrollY + Height(), sprite, surface, MapImageAlpha(this));
}

int WorldMapImageCtrl::OnEvent(uint32_t code, uint32_t data, uint32_t) {
    const int x = wsEventX(data), y = wsEventY(data);
    if (code == kLButtonDown && wsInRect(m_tWndRect, x, y)) {
        wsFocusSelf(this);
        m_nLastX = x;
        m_nLastY = y;
    } else if (code == kLButtonDrag) {
        int iw = 0, ih = 0;
        if (m_pImageSource)
            m_pImageSource->GetFrameSize(m_nImage, &iw, &ih);
        // The picture follows the pointer: with a scroll of 100, moving from 300 to 290 gives 110.
        const int nx = m_nScrollX - (x - m_nLastX), ny = m_nScrollY - (y - m_nLastY);
        // A step past the edge is refused whole, not clamped. An image smaller than the control,
        // or no image source, makes the upper limit negative, so the axis stays put.
        if (nx >= 0 && nx <= iw - Width())
            m_nScrollX = nx;
        if (ny >= 0 && ny <= ih - Height())
            m_nScrollY = ny;
        // Moves on even after a refused step, so the next drag event measures from the pointer's
        // latest place.
        m_nLastX = x;
        m_nLastY = y;
    }
    return 0;
}

void MapImageCtrlEnter(wsControl* ctrl) {
    // Set before the notification, so the dialog's handler already sees the new state.
    ctrl->m_bMouseOver = 1;
    wsNotifyParent(ctrl, kMapImageEntered);
}

void MapImageCtrlLeave(wsControl* ctrl) {
    ctrl->m_bMouseOver = 0;
    wsNotifyParent(ctrl, kMapImageLeft);
}

uint8_t MapImageAlpha(wsControl* ctrl) {
    const int alpha = ctrl->m_pImageSource ? ctrl->m_pImageSource->GetAlpha() : -1;
    return alpha < 0 || alpha > 255 ? 255 : uint8_t(alpha);
}

std::string MapButtonTip(const char* key, int hotKeyCommand) {
    return std::string(GetGameStringByKey(key)) + " " + CHotKeyTable::GetMainTable().GetKeyText(hotKeyCommand);
}

bool CreateMapCornerButtons(wsDialogBase* dialog, const MapCornerButton* rows, wsButton** const* slots, int count) {
    for (int i = 0; i < count; ++i) {
        const MapCornerButton& b = rows[i];
        // On failure the earlier buttons stay on the dialog and in their slots; the slots from the
        // failing row on are not written.
        wsButton* button = dialog->TCreateControl<wsButton>(b.name, b.x, b.y, b.size, b.size, b.id);
        if (!button)
            return false;
        button->SetImages(b.images[0], b.images[1], b.images[2], b.images[3]);
        button->SetPressOffset(0);
        button->SetTipText(MapButtonTip(b.tip, b.hotKey).c_str());
        *slots[i] = button;
    }
    return true;
}

bool CreateMapCoordBars(wsDialogBase* dialog, const MapCoordBar (&rows)[2], int w, int h, wsValueBar** const (&slots)[2]) {
    const char* letters[2] = {"UIGame\\UINavigation\\UIDATA\\X.mgff", "UIGame\\UINavigation\\UIDATA\\Y.mgff"};
    for (int i = 0; i < 2; ++i) {
        wsValueBar* bar = dialog->TCreateControl<wsValueBar>(rows[i].name, rows[i].x, rows[i].y, w, h);
        if (!bar)
            return false;
        for (int d = 0; d < 10; ++d) {
            char path[64];
            std::snprintf(path, sizeof path, "UIGame\\UINavigation\\UIDATA\\%d.mgff", d);
            bar->SetDigitImage(d, path);
        }
        bar->SetNumberLayout(1);
        bar->SetLabelImages(letters[i], "UIGame\\UINavigation\\UIDATA\\冒号.mgff");
        *slots[i] = bar;
    }
    return true;
}

bool MapImagePress(IAreaMapWalk* scene, uint32_t code, bool inside) {
    if (code == kLButtonDown && inside) {
        if (scene)
            scene->SetMapPointer(0, kMapCursorDrag);
        return true;
    }
    // The place is not tested here: a drag may end outside the image, and the drag cursor would
    // otherwise stay.
    if (code == kLButtonUp) {
        if (scene)
            scene->SetMapPointer(0, kMapCursorNormal);
        return true;
    }
    return false;
}

int MapEscapeToButton(wsDialogBase* dialog, uint32_t code, int buttonId) {
    if (code != (kInputKeyDown | kScanEscape))
        return 0;
    wsControl* button = dialog->GetControl(buttonId);
    if (!button)
        return 0;
    dialog->Notify(1, buttonId, button);
    return 1;
}

void PlayMapButtonSound(I3DAudio* sound, int ctrlId, bool shown, int onOffId, const int (&switchIds)[2]) {
    if (!sound)
        return;
    if (ctrlId == onOffId)
        sound->PlaySound(shown ? "sound\\8050101.wav" : "sound\\8050100.wav", 0);
    else if (ctrlId == switchIds[0] || ctrlId == switchIds[1])
        sound->PlaySound("sound\\8050100.wav", 0);
}

void NoticeAnimPicture::AddPictureKey(ekPictureKey& key) {
    if (!KeyedAs(this)) {
        key.MarkUnknown();
        return;
    }
    AddControlKey(key);
    // The same time and frame test as in Draw. The elapsed time stays out of the key, so the key
    // changes with the visible frame and not with the clock.
    const bool shown = m_dwElapsed >= m_dwDelay && m_nFrame < m_nFrames;
    key.Add(shown);
    if (shown) {
        key.Add(m_nImage);
        key.Add(m_nFrame);
    }
}
