#include "client/dialogs/trade/UIAccountServer.h"

#include "client/shell/net/CKelGameClient.h"

UIAccountServer::UIAccountServer() = default;

UIAccountServer::~UIAccountServer() = default;

int UIAccountServer::Init(CKelGameClient* client) {
    m_Calls.StandIn("Init");
    m_Client = ekRef<CKelGameClient>::Share(client);
    return 1;
}

void UIAccountServer::ClearInput() { m_Calls.StandIn("ClearInput"); }

void UIAccountServer::OnAccountInfo(const uint8_t*, size_t length) {
    m_Calls.StandIn("OnAccountInfo", {static_cast<long long>(length)});
}

void UIAccountServer::OnGetMoneyResult(const uint8_t*, size_t length) {
    m_Calls.StandIn("OnGetMoneyResult", {static_cast<long long>(length)});
}

void UIAccountServer::OnQueryPointsResult(const uint8_t*, size_t length) {
    m_Calls.StandIn("OnQueryPointsResult", {static_cast<long long>(length)});
}

void UIAccountServer::OnRefresh(const uint8_t*, size_t length) {
    m_Calls.StandIn("OnRefresh", {static_cast<long long>(length)});
}

void UIAccountServer::OnSetPasswordResult(const uint8_t*, size_t length) {
    m_Calls.StandIn("OnSetPasswordResult", {static_cast<long long>(length)});
}
