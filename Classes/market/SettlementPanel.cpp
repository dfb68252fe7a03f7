/*
 * Turns the outcome of a settlement into a dialog. A table row per variant holds the words, the
 * choice between question and notice, and the sound; message() fills the row's marks from the
 * result, and show() plays the sound and opens the dialog with that text.
 */
#include "market/SettlementPanel.h"

#include "core/QVSM.h"

namespace {

struct Row {
    SettlementPanel::Variant variant;
    bool asks;
    const char* sound; // played as it opens; null for none
    // Words with the marks {count}, {amount}, {k} and {item}.
    const char* words;
};
constexpr Row kRows[] = {
    {SettlementPanel::Variant::MarketSales, false, "SE017.caf",
     "\n清算が完了しました！\n\n販売数　{count}個\n売上げ　{amount}qv"},
    {SettlementPanel::Variant::LotSold, true, nullptr,
     "\n精算してもよろしいですか？\n\n売上げ\n{amount}qv\n({k}kqv)"},
    {SettlementPanel::Variant::LotUnsold, true, nullptr,
     "\n精算してもよろしいですか？\n\n返却されるアイテム\n「{item}」"},
    {SettlementPanel::Variant::BidWon, true, nullptr,
     "落札おめでとうございます！\n精算しますか？\n\n落札アイテム\n「{item}」\n入札差額返金\n{amount}qv"},
    {SettlementPanel::Variant::BidOutbid, true, nullptr,
     "\n落札できませんでした...\n精算しますか？\n\n入札額返金\n{amount}qv"},
    {SettlementPanel::Variant::AuctionDone, false, nullptr, "\n\nオークションの精算が\n正常に終了しました！"},
};

const Row& row(SettlementPanel::Variant v) {
    for (const Row& r : kRows)
        if (r.variant == v) return r;
    // A variant without a row would be shown as a market sale, so a new variant needs its row in
    // the table.
    return kRows[0];
}

} // namespace

std::string SettlementPanel::message(const Result& result) {
    const std::string words = row(result.variant).words;
    const std::pair<const char*, std::string> marks[] = {{"{count}", std::to_string(result.count)},
                                                         {"{amount}", result.amount},
                                                         {"{k}", result.amountK},
                                                         {"{item}", result.item}};
    // One pass over the template, with values going straight to the output and never scanned
    // again: an item named "{k}" is shown as "{k}", not as the amount in thousands.
    std::string out;
    for (size_t at = 0; at < words.size();) {
        bool marked = false;
        for (const auto& [mark, value] : marks)
            if (words.compare(at, std::char_traits<char>::length(mark), mark) == 0) {
                out += value;
                at += std::char_traits<char>::length(mark);
                marked = true;
                break;
            }
        // Copying byte by byte keeps the Japanese text whole, because the marks are plain ASCII
        // and can't match inside a multi-byte character.
        if (!marked) out += words[at++];
    }
    return out;
}

bool SettlementPanel::asks(Variant variant) {
    return row(variant).asks;
}

eng::Ptr<AlertView> SettlementPanel::show(eng::Node* host, const Result& result, std::function<void()> then) {
    if (!host) return nullptr;
    const Row& r = row(result.variant);
    if (r.sound) QVSM::playEffect(r.sound);
    return r.asks ? AlertView::ask(host, message(result), std::move(then))
                  : AlertView::show(host, message(result), std::move(then));
}
