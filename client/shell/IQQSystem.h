// The messenger ("QQ") as the scenes reach it: the login scene logs it out
// when the login is entered and gives it the account of every committed
// log-in, so that it can log in on its own connection later.
#pragma once

class IQQSystem {
public:
    virtual void Logout() = 0;
    // The password is the caller's: the messenger keeps its own copy only
    // as long as it needs it.
    virtual void SetLoginInfo(const char* account, const char* password, int mode) = 0;

protected:
    ~IQQSystem() = default;
};
