#include "client/dialogs/trade/UIAccountServer.h"

#include "client/shell/net/CKelGameClient.h"

UIAccountServer::UIAccountServer() = default;

UIAccountServer::~UIAccountServer() = default;

int UIAccountServer::Init(CKelGameClient* client) {
    m_Calls.Note("Init");
    m_Client = ekRef<CKelGameClient>::Share(client);
    return 1;
}

void UIAccountServer::ClearInput() { m_Calls.Note("ClearInput"); }

void UIAccountServer::OnAccountInfo(const uint8_t*, size_t length) {
    m_Calls.Note("OnAccountInfo", {static_cast<long long>(length)});
}

void UIAccountServer::OnGetMoneyResult(const uint8_t*, size_t length) {
    m_Calls.Note("OnGetMoneyResult", {static_cast<long long>(length)});
}

void UIAccountServer::OnQueryPointsResult(const uint8_t*, size_t length) {
    m_Calls.Note("OnQueryPointsResult", {static_cast<long long>(length)});
}

void UIAccountServer::OnRefresh(const uint8_t*, size_t length) {
    m_Calls.Note("OnRefresh", {static_cast<long long>(length)});
}

void UIAccountServer::OnSetPasswordResult(const uint8_t*, size_t length) {
    m_Calls.Note("OnSetPasswordResult", {static_cast<long long>(length)});
}
