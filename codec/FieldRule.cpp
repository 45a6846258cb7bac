/*
 * Keeps one constant rule table per grid page and hands it out as a view. A rule's position is its
 * column, so reordering an entry changes how that column is encoded, measured and checked for
 * loss.
 */
#include "codec/FieldRule.h"

#include <array>
#include <stdexcept>

namespace ks {
namespace {

using K = FieldRuleKind;

// Widths are the register's: names are printed on a 22-character line, the
// header lines on 38; the barcode holds 13 digits (EAN-13).
constexpr std::array<FieldRule, 10> kArticles{{{K::Whole, 0},
                                               {K::FirstN, 22},
                                               {K::Price, 0},
                                               {K::Quantity, 0},
                                               {K::Whole, 0},
                                               {K::Whole, 0},
                                               {K::Whole, 0},
                                               {K::Whole, 0},
                                               {K::Whole, 0},
                                               {K::FirstNZeroDefault, 13}}};
constexpr std::array<FieldRule, 3> kOperators{{{K::Whole, 0}, {K::FirstN, 8}, {K::FirstN, 10}}};
// Four of the five fields are a single byte that becomes "0" when empty; only the 20-byte third
// field can be sent empty.
constexpr std::array<FieldRule, 5> kPaymentTypes{{{K::FirstNZeroDefault, 1},
                                                  {K::FirstNZeroDefault, 1},
                                                  {K::FirstN, 20},
                                                  {K::FirstNZeroDefault, 1},
                                                  {K::FirstNZeroDefault, 1}}};
constexpr std::array<FieldRule, 1> kDepartments{{{K::FirstN, 22}}};
constexpr std::array<FieldRule, 1> kHeaderLines{{{K::FirstN, 38}}};

}  // namespace

// The span points into arrays that live as long as the program, so callers may keep it without
// copying.
std::span<const FieldRule> gridFieldRules(int page) {
  switch (page) {
    case 0: return kArticles;
    case 1: return kOperators;
    case 2: return kPaymentTypes;
    case 3: return kDepartments;
    case 4: return kHeaderLines;
    default: throw std::out_of_range("not a grid page");
  }
}

// Fields count from 1, so field 2 of page 0 reads index 1 and gives 22, while field 3, a price,
// gives 0. The field is not range-checked here: it must lie between 1 and the page's rule count.
int gridFieldWidth(int page, int field) {
  const FieldRule& rule = gridFieldRules(page)[size_t(field - 1)];
  return rule.kind == FieldRuleKind::FirstN || rule.kind == FieldRuleKind::FirstNZeroDefault ? rule.width : 0;
}

}  // namespace ks
