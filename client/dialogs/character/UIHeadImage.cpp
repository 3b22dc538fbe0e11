#include "client/dialogs/character/UIHeadImage.h"

UIHeadImage::~UIHeadImage() { ResetControls(); }

int UIHeadImage::Create(int screenWidth, int screenHeight) {
    m_nScreenWidth = screenWidth;
    m_nScreenHeight = screenHeight;
    m_Calls.Note("Create", {screenWidth, screenHeight});
    return 1;
}

void UIHeadImage::Refresh() { m_Calls.Note("Refresh"); }
void UIHeadImage::RefreshPKState() { m_Calls.Note("RefreshPKState"); }
void UIHeadImage::RefreshRobDartMode() { m_Calls.Note("RefreshRobDartMode"); }
void UIHeadImage::ResetControls() { m_Calls.Note("ResetControls"); }
