// What an NPC shop list is paid in: the bag's money, the morality points of
// the relations, or an item used as coins. Each tells the NPC shop dialog
// when its amount changes, while it listens.
#pragma once
#include <cstdint>

#include "client/data/ChangeListeners.h"
#include "client/data/RelationData.h"

class CIDParseTool;
class CPlayerBag;

class CurrencyKind {
public:
    virtual const char* GetIcon() const = 0;  // an image path
    virtual const char* GetName() const = 0;
    virtual int GetAmount() const = 0;
    virtual void Spend(int amount) = 0;
    // 1 registers the currency's listener with the owner of the amount, 0
    // removes it.
    virtual void Listen(int on) = 0;
    virtual ~CurrencyKind() = default;

protected:
    // The NPC shop dialog shows the amount again.
    static void RefreshShopView();
};

class MoneyCurrency final : public CurrencyKind, private IValueListener {
public:
    explicit MoneyCurrency(CPlayerBag* bag) : m_pBag(bag) {}
    ~MoneyCurrency() override { Listen(0); }

    const char* GetIcon() const override { return "UIGame\\UINPCTrade\\CoinImage\\Money.mgff"; }
    const char* GetName() const override;
    int GetAmount() const override;
    // Lowers the money and tells every money listener.
    void Spend(int amount) override;
    void Listen(int on) override;

private:
    void OnValueChanged(int32_t) override { RefreshShopView(); }

    CPlayerBag* m_pBag;
};

class MoralCurrency final : public CurrencyKind, private IRelationListener {
public:
    explicit MoralCurrency(RelationData* relations) : m_pRelations(relations) {}
    ~MoralCurrency() override { Listen(0); }

    const char* GetIcon() const override { return "UIGame\\UINPCTrade\\CoinImage\\Moral.mgff"; }
    const char* GetName() const override;
    int GetAmount() const override;
    // Lowers the morality points and tells the relation listeners.
    void Spend(int amount) override;
    void Listen(int on) override;

private:
    void OnRelationChanged(int32_t) override { RefreshShopView(); }

    RelationData* m_pRelations;
};

class ItemCoinCurrency final : public CurrencyKind, private IChangeListener {
public:
    ItemCoinCurrency(CPlayerBag* bag, CIDParseTool* tables, int32_t itemId);
    ~ItemCoinCurrency() override { Listen(0); }

    // "UIGame\UINPCTrade\CoinImage\<item id>.mgff"
    const char* GetIcon() const override { return m_szIcon; }
    // The item's name, or the text for an unknown item.
    const char* GetName() const override;
    // The count of the item over the bag's used slots.
    int GetAmount() const override;
    // Nothing: the server's bag update lowers the count.
    void Spend(int) override {}
    void Listen(int on) override;

private:
    void OnChanged() override { RefreshShopView(); }
    void OnChanged2() override { RefreshShopView(); }

    CPlayerBag* m_pBag;
    CIDParseTool* m_pTables;
    int32_t m_nItemId;
    char m_szIcon[40] = {};
};
