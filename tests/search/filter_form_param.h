// Runs a test once for each form of the block filter, skipping a form that
// this build or processor does not have, and puts back the form it found.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "search/block_filter.h"

namespace velundra {

inline std::string filter_form_label(FilterForm form) {
  switch (form) {
    case FilterForm::kBaseline:
      return "Baseline";
    case FilterForm::kWide:
      return "Wide";
    case FilterForm::kWidest:
      return "Widest";
  }
  return "Unknown";
}

inline void PrintTo(FilterForm form, std::ostream* os) { *os << filter_form_label(form); }

class EachFilterForm : public ::testing::TestWithParam<FilterForm> {
 protected:
  void SetUp() override {
    if (!use_filter_form(GetParam())) GTEST_SKIP() << "this form is not available here";
  }
  void TearDown() override { use_filter_form(before_); }

 private:
  FilterForm before_ = filter_form_in_use();
};

inline const auto kFilterForms =
    ::testing::Values(FilterForm::kBaseline, FilterForm::kWide, FilterForm::kWidest);

inline std::string filter_form_name(const ::testing::TestParamInfo<FilterForm>& info) {
  return filter_form_label(info.param);
}

}  // namespace velundra
