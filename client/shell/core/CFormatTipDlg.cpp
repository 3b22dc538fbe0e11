/*
 * Publishes the newest dialog through a static pointer; destroying an older one leaves that
 * pointer alone.
 */
#include "client/shell/core/CFormatTipDlg.h"

CFormatTipDlg* CFormatTipDlg::s_pInstance = nullptr;

CFormatTipDlg::CFormatTipDlg() { s_pInstance = this; }

CFormatTipDlg::~CFormatTipDlg() {
    if (s_pInstance == this)
        s_pInstance = nullptr;
}
