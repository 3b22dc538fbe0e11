// Item, skill and magic tooltips as text, and one drawn through the item
// description window to see its colours land.
#include <gtest/gtest.h>

#include <string>

#include "client/data/CIDParseTool.h"
#include "tests/client/data/TooltipFixture.h"
#include "tests/support/ui/UiFixture.h"
#include "ui/dialogs/ItemDescDlg.h"

namespace {

using namespace tooltiptest;

// The string table of these tests gives each key as its own text, so the STR_ names in an expected
// tooltip show which strings were picked and in what order. A # with a number is a colour change,
// and 65535 is the colour the text returns to.
class ItemTooltipTest : public TooltipTest {};

TEST_F(ItemTooltipTest, LayoutFollowsTheKind) {
    // A 0 in column 17 brings the STR_P_NO_TRADE line, as for door and pill. Column 6 is the
    // required level.
    WriteRows("ItemLib.csv", {Sample("ItemLib.csv"),
                              ItemRow(2085, 2085, "gem", {{15, "4"}}),
                              ItemRow(32021, 2048, "key"),
                              ItemRow(32020, 2048, "door", {{17, "0"}, {7, "5"}}),
                              ItemRow(1500, 1024, "pill", {{7, "1"}, {5, "41"}, {6, "5"}, {17, "0"}}),
                              ItemRow(999, 999, "odd")});
    Load();
    player.m_Info.m_wLevel = 3;
    EXPECT_EQ("#65504gem#65535", Tip(2085));  // the coloured name alone
    EXPECT_EQ("#65535key#65535", Tip(32021));  // another key: the general layout
    // A kind without a layout gives an empty text, and so does an id without a row; the second
    // case is also logged.
    EXPECT_EQ("", Tip(999));
    EXPECT_EQ("", Tip(4242));
    EXPECT_TRUE(Logged("客户端缺少物品信息4242"));

    // A map point packs y into the high 16 bits and x into the low ones, so this prints as (3,4).
    // Property 60111 names the map and 60112 carries the point.
    const int32_t point = (4 << 16) | 3;
    EXPECT_EQ("#65535door#65535STR_P_NO_TRADESTR_P_OPENDOOR\n新手村(3,4)#65535",
              Tip(32020, 0, {Prop(60111, 1), Prop(60112, point)}));
    EXPECT_EQ("#65535door#65535STR_P_NO_TRADESTR_P_OPENDOORSTR_P_UNKONW_MAP3,4)#65535",
              Tip(32020, 0, {Prop(60111, 77), Prop(60112, point)}));
    // With neither property on the door there is no target to print, and a fixed text takes its
    // place.
    EXPECT_EQ("#65535door#65535STR_P_NO_TRADESTR_P_OPENDOORSTR_P_RECORD_POINT#65535", Tip(32020));

    // Fight item for players, own pets and NPCs; its level not reached.
    EXPECT_EQ("#65535pill#65535STR_P_NO_TRADESTR_P_FIGHT_ITEMSTR_TARGET_LIMITATIONSTR_PLAYERSTR_DUNHAOSTR_SELFPET"
              "STR_DUNHAONPC#65535STR_P_REQ_LEVEL 5#65535",
              Tip(1500));
    // A level equal to the required one is enough: the line changes from STR_P_REQ_LEVEL to
    // STR_P_REQ_LEVEL2.
    player.m_Info.m_wLevel = 5;
    EXPECT_NE(std::string::npos, Tip(1500).find("STR_P_REQ_LEVEL2 5"));
}

TEST_F(ItemTooltipTest, EquipmentRequirementsDurabilityContainersAndMounts) {
    WriteRows("ItemLib.csv", {Sample("ItemLib.csv"),
                              ItemRow(1002, 259, "blade", {{6, "10"}, {17, "0"}}),
                              ItemRow(3001, 262, "pouch"),
                              ItemRow(2001, 266, "horse")});
    WriteRows("EquipLib.csv", {Sample("EquipLib.csv"),
                               Sample("EquipLib.csv", {{0, "1002"}, {1, "1"}, {2, "3"}, {4, "50"}, {8, "7"}}),
                               Sample("EquipLib.csv", {{0, "3001"}}), Sample("EquipLib.csv", {{0, "2001"}})});
    Load();
    // The instance value holds the maximum durability in its high half and the current one in its
    // low half: 80 * 65536 + 35 prints as 35/80.
    EXPECT_EQ("#33808木剑#65535#65535 (#59378STR_PART_1#65535)STR_P_ENDU 35/80", Tip(1001, 80 * 65536 + 35));

    player.m_Info.m_wLevel = 5;
    player.m_Info.m_btProfession = 20;  // may not wear weapon kind 1
    // Read as a whole, this number would pass the required 50. Only 40 counts, so the strength
    // line is the STR_P_REQ_STRENG2 one.
    player.m_Info.m_nAttr[0] = 0x10000 + 40;  // the low 16 bits count
    // Luck equals the required 7 exactly and therefore uses the plain key, the one for a
    // requirement that is met.
    player.m_Info.m_nAttr[4] = 7;
    EXPECT_EQ("#65535blade#65535+3 (#59378Rank C#65535)\n#63488STR_ARM_3#65535STR_P_NO_TRADESTR_P_REQ_LEVEL3 10#65535"
              "STR_P_REQ_STRENG2 50#65535STR_P_REQ_LUCK 7STR_P_ENDU 20/30",
              Tip(1002, 30 * 65536 + 20, {Prop(60361, 3)}));
    // Profession 10 may wear the weapon, so its kind turns from 63488, red, to 59378.
    player.m_Info.m_btProfession = 10;
    EXPECT_NE(std::string::npos, Tip(1002).find("\n#59378STR_ARM_3#65535"));

    // Half full: the colour of grade value 50 on both lines.
    EXPECT_EQ("#65535pouch#65535#65535 (#59378STR_PART_6#65535)STR_ENGINE_TIP31 5#65535/10STR_SCALE_TIP31 50%#65535",
              Tip(3001, 0, {Prop(60116, 5)}));
    // A mount without property 60400 has no end date and shows the not active text instead.
    EXPECT_EQ("#65535horse#65535 (#59378Mount#65535)\nSTR_VEHICLE_LEVEL_2 STR_VEHICLE_NAMESTR_VEHICLE_TIME "
              "#2016STR_VEHICLE_NO_ACTIVE#65535STR_VEHICLE_PACKET_SIZE 4",
              Tip(2001));
    // The date is packed with the year in the high 16 bits, the month in the next byte and the day
    // in the lowest byte, giving 2004/12/31.
    EXPECT_NE(std::string::npos, Tip(2001, 0, {Prop(60400, (2004 << 16) | (12 << 8) | 31)})
                                     .find("STR_VEHICLE_TIME 2004/12/31STR_VEHICLE_PACKET_SIZE 4"));
}

TEST_F(ItemTooltipTest, PropertyLinesSortStablyAndWriteEachColourChange) {
    // The columns are first key, last key, order and colour. Keys 11 and 12 share order 3, so only
    // a stable sort keeps them in the order the item lists them.
    Write("EQPropSort.csv", tablestest::Rows("EQPropSort.csv", {{"10", "10", "5", "1631"},
                                                                {"11", "11", "3", "65535"},
                                                                {"12", "12", "3", "1631"}}));
    Write("EquipPropDesc.csv", tablestest::Rows("EquipPropDesc.csv", {{"10", "10", "P", "-P"},
                                                                      {"11", "11", "Q", "-Q"},
                                                                      {"12", "12", "R", "-R"},
                                                                      {"13", "13", "S", "-S"},
                                                                      {"14", "14", "@A@ @T@", "less @A@ @T@"}}));
    // The same key 11 gets a lower-case text here, which shows whether a tooltip took its line
    // from the item table or from the equipment table.
    Write("ItemPropDesc.csv", tablestest::Rows("ItemPropDesc.csv", {{"11", "11", "q", "-q"}}));
    WriteRows("65535PropLib.csv", {{"1001", "sword text"}});
    Load();
    // Sorting gives 11, 12, 10. Q is in 65535, the colour already in use, so no code precedes it;
    // R switches to 1631, and P needs no code since it stays in that colour.
    EXPECT_EQ("\nQ#1631\nR\nP", [&] {
        tooltip.Reset();
        tooltip.AddPropLines(1001, {Prop(10, 1), Prop(11, 1), Prop(12, 1)});
        return tooltip.GetText();
    }());
    // A negative value takes the second text of the row: -1500 gives "less 1500 -1.5", where @A@
    // drops the sign and @T@ keeps it. Property 60361 adds no line, and 65535 brings the item's
    // own text from 65535PropLib.csv.
    const struct {
        SItemPropList props;
        const char* text;
    } cases[] = {
        {{Prop(13, 1), Prop(11, 1)}, "\nQ#1631\nS"},  // no order entry: 1024 and 1631
        {{Prop(14, -1500)}, "#1631\nless 1500 -1.5"},
        {{Prop(14, 2000)}, "#1631\n2000 2"},
        {{Prop(99, 1)}, "#1631STR_P_UNKONW_PROP"},
        {{Prop(60361, 4), Prop(65535, 0)}, "#1631\nsword text"},
        {{Prop(11, 1, 1)}, "#1631STR_P_UNKONW_PROP"},  // the group is part of the key
    };
    for (const auto& c : cases) {
        // AddPropLines appends, so without the reset each case would still carry the text of the
        // one before.
        tooltip.Reset();
        tooltip.AddPropLines(1001, c.props);
        EXPECT_EQ(c.text, tooltip.GetText());
    }
    // The item variant writes nothing for a property without a text.
    WriteRows("ItemLib.csv", {Sample("ItemLib.csv"), ItemRow(1500, 256, "pill")});
    // The item table was rewritten, and item 1500 is found only after loading again.
    Load();
    EXPECT_EQ("#65535pill#65535#1631\nq", Tip(1500, 0, {Prop(11, 1), Prop(99, 1)}));
}

TEST(FormatPropText, CodesAreReplacedAndEverythingElseStays) {
    SItemProp p;
    p.value = -1500;
    p.second = 2000;
    p.fourth = 7;
    p.fifth = -8;
    p.group = 9;
    SItemProp half;
    // The two halves of one value: @X@ reads the low 16 bits, 2, and @Y@ the high ones, 3.
    half.value = (3 << 16) | 2;
    // @B@ is second in thousandths, 2000 giving 2, while @C@, @D@ and @E@ print fourth, fifth and
    // group unchanged. An unknown code keeps both its signs, and in "x@@A@" the first sign stays
    // as text while the second opens the code. Each case refers to a property declared above
    // rather than copying it.
    const struct {
        const char* text;
        const SItemProp& prop;
        const char* out;
    } cases[] = {
        {"@A@ and @T@", p, "1500 and -1.5"},
        {"@A@@C@", p, "15007"},
        {"@B@ @D@ @E@", p, "2 -8 9"},
        {"@X@,@Y@", half, "2,3"},
        {"@Z@ @AB@ @", p, "@Z@ @AB@ @"},
        {"x@@A@", p, "x@1500"},
        {"no codes", p, "no codes"},
        {"", p, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, FormatPropText(c.text, c.prop)) << c.text;
    // 2147483.647 has more than six significant digits, so it comes out in exponent form. A
    // maintainer who switches to a fixed number of decimals changes this text.
    EXPECT_EQ("2.14748e+06", FormatThousandths(INT32_MAX));
    EXPECT_EQ("-0.001", FormatThousandths(-1));
}

TEST_F(ItemTooltipTest, RecipesShowTheirRequirementsAndNestTheProductOnce) {
    WriteRows("ItemLib.csv", {Sample("ItemLib.csv"), ItemRow(1002, 1024, "wood"), ItemRow(5001, 2083, "plan"),
                              ItemRow(5002, 2083, "loop a"), ItemRow(5003, 2083, "loop b")});
    // Builds a recipe row that needs two pieces of item 1002, the wood. Kind 2 and grade 3 are the
    // same in all recipes, so only product and branch tell them apart.
    auto recipe = [](int id, int product, int branch) {
        return Columns{std::to_string(id), "1", "2", "3", std::to_string(product), "0", std::to_string(branch),
                       "1002", "2", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "r", "d"};
    };
    Write("RecipeLib.csv", tablestest::Rows("RecipeLib.csv", {recipe(5001, 1001, 8), recipe(5002, 5003, 0),
                                                              recipe(5003, 5002, 0), recipe(5004, 1001, 7)}));
    Load();
    // Kind and grade match what the recipes ask for. Branch 7 fits recipe 5004 but not 5001, whose
    // branch 8 has no name either; its branch line turns red and the text ends there.
    player.m_Info.m_btProduceKind = 2;
    player.m_Info.m_btProduceGrade = 3;
    player.m_Info.m_btProduceBranch = 7;
    EXPECT_EQ("#65504STR_PROD_PRE2:#65535plan#65535STR_P_PRO_REQ STR_PROD2 #655353STR_P_LEVEL"
              "#63488STR_P_BRACH_REQ STR_P_UNKONW_BRACH\n",
              Tip(5001));

    WriteRows("ItemLib.csv", {Sample("ItemLib.csv"), ItemRow(1002, 1024, "wood"), ItemRow(5004, 2083, "plan")});
    Load();
    // The player now knows this recipe, which adds the STR_P_ALERY_KNOW line. The product's whole
    // tooltip follows, a sword at 100/100, and then the materials.
    player.AddRecipe(5004);
    EXPECT_EQ("#65504STR_PROD_PRE2:#65535plan#65535STR_P_PRO_REQ STR_PROD2 #655353STR_P_LEVEL"
              "#65535STR_P_BRACH_REQ STR_XBRANCH9STR_P_ALERY_KNOWSTR_P_RESULT"
              "#33808木剑#65535#65535 (#59378STR_PART_1#65535)STR_P_ENDU 100/100"
              "STR_P_REQ_MATRIAL\nwood x2",
              Tip(5004));

    // Two recipes making each other: the product of the product is left out.
    WriteRows("ItemLib.csv", {Sample("ItemLib.csv"), ItemRow(1002, 1024, "wood"), ItemRow(5002, 2083, "loop a"),
                              ItemRow(5003, 2083, "loop b")});
    Load();
    const std::string loop = Tip(5002);
    // Counting single letters works because the string keys are in capitals: a lower-case "a"
    // occurs only in "loop a" and an "x" only in "wood x2". A second "a" would mean that the
    // product's product was nested again.
    EXPECT_EQ(1u, std::count(loop.begin(), loop.end(), 'a'));
    EXPECT_NE(std::string::npos, loop.find("loop b"));
    EXPECT_EQ(2u, std::count(loop.begin(), loop.end(), 'x'));  // each recipe lists its wood
}

TEST_F(ItemTooltipTest, PetCardsStonesAndItemsWithRequiredProperties) {
    WriteRows("ItemLib.csv", {Sample("ItemLib.csv"), ItemRow(6001, 2080, "card"), ItemRow(6002, 2081, "stone"),
                              ItemRow(6003, 2082, "net"), ItemRow(6004, 2084, "token"), ItemRow(6005, 2086, "scroll")});
    WriteRows("65535PropLib.csv", {{"6005", "传送到新手村"}});
    Load();
    player.m_Info.m_wLevel = 5;
    // A card without properties gives a bare text, and one naming the unknown pet 77 another.
    EXPECT_EQ("STR_P_MG_CARD", Tip(6001));
    EXPECT_EQ("#65504STR_P_MG_CARD_TIP", Tip(6001, 0, {Prop(60201, 77)}));
    // 60201 is the pet, 60200 its level and 60210 its strength; attributes without a property
    // print as a question mark. The fastness value 112 shows as +12, the part above 100, and the
    // unknown 60299 is printed with its number.
    const std::string card = Tip(6001, 0, {Prop(60201, 1), Prop(60200, 12), Prop(60210, 30), Prop(60223, 112),
                                           Prop(60299, 5)});
    EXPECT_EQ("#65504小狗#65535(#2016STR_SEALED#65535)#65535STR_P_REQ_LEVEL_2 1#65535STR_P_PET_LEVEL 12#65535\n"
              "STR_P_TYPE STR_PET_PROP_1\nSTR_P_STRENG #6550430#65535\nSTR_P_INTEL #65504?#65535"
              "\nSTR_P_AGILT #65504?#65535\nSTR_P_RESIS #65504?#65535\nSTR_P_SPIRT #65504?#65535"
              "\nSTR_P_GROW_RATE #65504?#65535\nSTR_FASTNESS_4 +#6550412#65535\n60299STR_P_UNKONWSTR_P_PETCARD_TIP",
              card);

    SStoneProps stone;
    ParseStoneProps(&stone, {Prop(60350, (3 << 16) | 2), Prop(60352, 5)});
    EXPECT_EQ(1, stone.kind);
    // Four 16-bit parts, highest first: the kind 1, the high half 3 and low half 2 of property
    // 60350, and the 5 of property 60352. The stone is looked up by this key, and a key without a
    // row gives the unknown text below.
    EXPECT_EQ(int64_t(0x0001000300020005), MakeStoneKey(stone));
    EXPECT_EQ("STR_P_UNKONW_STONE_TIP", Tip(6002, 0, {Prop(60350, (3 << 16) | 2), Prop(60352, 5)}));
    EXPECT_EQ("#65535重击#65535\nSTR_P_TYPE: STR_PET_PROP_1\nSTR_P_REQ_PET_LEVEL: 1\nSTR_P_ITEM_EFFECT 重击 of "
              "STR_P_LEVEL_IS 1STR_P_BOOK_DESC用力一击",
              Tip(6002, 0, {Prop(60351, (1 << 16) | 1), Prop(60352, 1)}));

    // None of these can be described without its properties, and each logs that. Net and token
    // give no text at all, but the scroll has already written its name.
    for (int item : {6003, 6004, 6005})
        EXPECT_EQ(item == 6005 ? "#65535scroll#65535" : "", Tip(item)) << item;
    EXPECT_TRUE(Logged("无法解析捕捉道具6003的属性"));
    EXPECT_TRUE(Logged("无法解析任务触发品6004的属性"));
    EXPECT_TRUE(Logged("无法解析传送道具6005的属性"));
    EXPECT_EQ("#65535netSTR_P_CATCH_LEVEL_REQ20STR_P_IS_PET", Tip(6003, 0, {Prop(60200, 20)}));
    // The token reads its point from 60114, while the scroll below reads it from 60112.
    EXPECT_EQ("#65504tokenSTR_P_USE_ADDR新手村STR_P_USE_POINT3#65535Y: 4#65535\n村长有话要说",
              Tip(6004, 0, {Prop(60111, 1), Prop(60114, (4 << 16) | 3), Prop(60115, 1)}));
    EXPECT_EQ("#65535scroll#65535#1631\n传送到新手村\n新手村(3,4)#65535",
              Tip(6005, 0, {Prop(60111, 1), Prop(60112, (4 << 16) | 3), Prop(65535, 0)}));
}

TEST_F(ItemTooltipTest, SkillAndMagicTooltipsAndRequiredWeapons) {
    Load();
    // Lines are added to what the tooltip already holds, so it is emptied before each of the three
    // calls.
    tooltip.Reset();
    tooltip.AddSkillLevelLines(1, 1);
    EXPECT_EQ("#65535重击 (#59378STR_ATTACK_SKILL_1#65535)STR_SKILL_LEVEL2 1STR_P_REQ_EQUSTR_P_ALL_EQU#65535"
              "STR_P_MP10STR_P_STOREPOINT0#65535\n用力一击",
              tooltip.GetText());
    tooltip.Reset();
    tooltip.AddMagicLevelLines(1, 1);
    EXPECT_EQ("#65535火球 (#59378STR_MAGIC_1#65535)STR_P_MAGIC_LEVEL 1STR_P_REQ_EQUSTR_P_ALL_EQU#65535"
              "STR_P_MP2 10STR_P_STOREPOINT 0#65535\n火系法术",
              tooltip.GetText());
    tooltip.Reset();
    tooltip.AddSkillLevelLines(1, 2);  // no such row
    EXPECT_EQ("", tooltip.GetText());

    // Bit 0 means all equipment and the seven bits of 0xFE one weapon each, with a line break
    // instead of a separator after the fourth. Bit 4 gives STR_ARM_5, not STR_ARM_4, so a name's
    // number cannot be taken from the bit's position.
    const struct {
        int mask;
        const char* text;
    } masks[] = {
        {0, ""},
        {1, "STR_P_REQ_EQUSTR_P_ALL_EQU#65535"},
        {0x10, "STR_P_REQ_EQUSTR_ARM_5#65535"},
        {0xFE, "STR_P_REQ_EQUSTR_ARM_1STR_DUNHAOSTR_ARM_2STR_DUNHAOSTR_ARM_3STR_DUNHAOSTR_ARM_4\n"
               "STR_ARM_5STR_DUNHAOSTR_ARM_6STR_DUNHAOSTR_ARM_7#65535"},
    };
    for (const auto& m : masks) {
        tooltip.Reset();
        tooltip.AddEquipSlotLines(m.mask);
        EXPECT_EQ(m.text, tooltip.GetText()) << m.mask;
    }
}

// The same string table, for the drawing test's own folder.
class DrawnTooltipTest : public uitest::UiFixture {
protected:
    // All files have to be in the folder before Init reads them. The sword's equipment row gets a
    // 1 in column 1, which makes it a weapon this player may not wear, and so gives the drawing
    // test its red line.
    void SetUp() override {
        UiFixture::SetUp();
        dir().write("ResLib/gamestring.txt", KeysAsTexts());
        ASSERT_TRUE(tabledata::WriteMinimalTables(dir().path()));
        ASSERT_TRUE(tabledata::WriteTable(dir().path(), "EquipLib.csv",
                                          tablestest::Rows("EquipLib.csv", {Sample("EquipLib.csv", {{1, "1"}})})));
        ASSERT_EQ(1, tables.Init());
        tooltip.Bind(&tables, &player, &player);
    }
    // The tooltip is bound to the tables and the player by address. Members are destroyed in
    // reverse order, so declaring it last means that it goes first.
    CIDParseTool tables;
    CPlayerData player;
    ItemTooltip tooltip;
};

TEST_F(DrawnTooltipTest, ColoursOfTheTextLandInTheDescriptionWindow) {
    // The window frame is nearly black, a colour the test does not search for, so frame pixels
    // cannot pass for text.
    ImageAt("UIGame/AssembleDlgBK.mgff", "frames", 16, 16, std::vector<uint16_t>(9, 0x0841));
    auto* dlg = mgr().TCreateWindow<ItemDescDlg>("ItemDesc", kWndTip, 0, 0, 10, 10);
    ASSERT_NE(nullptr, dlg);
    mgr().ShowWindow(dlg, 1);
    ASSERT_EQ(1, dlg->Init());

    tooltip.Reset();
    // 100 * 65537 equals 100 * 65536 + 100, a durability of 100/100.
    tooltip.Build(1001, 100 * 65537, {});  // grey name, yellow part, red weapon kind the player cannot wear
    const std::string text = tooltip.GetText();
    // Checked before drawing: if the red code were missing from the text, the colour search below
    // would fail for a reason that has nothing to do with the window.
    ASSERT_NE(std::string::npos, text.find("#63488STR_ARM_3"));
    wsTextLayout layout;
    layout.InitDefaults();
    layout.GetWrapInfo().width = 400;
    layout.SetText(text.c_str());
    dlg->SetLayout(layout, 100, 100);
    Render();
    const ekRect all{0, 0, kWidth, kHeight};
    // Bounds gives the rectangle that a colour covers in the frame; a right edge of 0 means that
    // no pixel has it. 0x8410 is 33808, the grey of the item name.
    for (uint16_t colour : {uint16_t(0x8410), uint16_t(59378), uint16_t(uitest::kRed), uint16_t(uitest::kWhite)})
        EXPECT_NE(0, Bounds(all, colour).right) << colour;
    // The red line stands below the first.
    EXPECT_GT(Bounds(all, uitest::kRed).top, Bounds(all, 59378).top);
    DumpFrame();
    mgr().TDestroyWindow(dlg);
}

}  // namespace
