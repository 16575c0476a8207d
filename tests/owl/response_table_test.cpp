#include <gtest/gtest.h>

#include <string>

#include <owl/eventhan.h>

namespace {
std::string called;

class TBase : public TEventHandler {
 public:
  void CmOne() { called = "Base::One"; }
  void CmTwo() { called = "Base::Two"; }
  DECLARE_RESPONSE_TABLE(TBase);
};
DEFINE_RESPONSE_TABLE(TBase)
  EV_COMMAND(1, CmOne), EV_COMMAND(2, CmTwo),
END_RESPONSE_TABLE;

class TDerived : public TBase {
 public:
  void CmTwo() { called = "Derived::Two"; }
  void CmThree() { called = "Derived::Three"; }
  DECLARE_RESPONSE_TABLE(TDerived);
};
DEFINE_RESPONSE_TABLE1(TDerived, TBase)
  EV_COMMAND(2, CmTwo), EV_COMMAND(3, CmThree),
      EV_COMMAND(4, CmOne),  // a base's handler bound in the derived table
END_RESPONSE_TABLE;

TEST(ResponseTable, OwnEntriesFirstThenTheBase) {
  const struct {
    UINT id;
    const char* handler;
  } cases[] = {
      {1, "Base::One"}, {2, "Derived::Two"}, {3, "Derived::Three"}, {4, "Base::One"}, {5, ""},
  };
  TDerived object;
  for (const auto& c : cases) {
    called.clear();
    TEventHandler::TEventInfo info(WM_COMMAND, c.id);
    EXPECT_EQ(object.Dispatch(info), *c.handler != '\0') << "command " << c.id;
    EXPECT_EQ(called, c.handler) << "command " << c.id;
  }
}

TEST(ResponseTable, MatchesTheMessageAsWellAsTheId) {
  TDerived object;
  TEventHandler::TEventInfo info(WM_USER, 2);
  EXPECT_FALSE(object.Find(info));
}

class TCounter : public TBase {
 public:
  int count = 0;
  void CmCount() { ++count; }
  DECLARE_RESPONSE_TABLE(TCounter);
};
DEFINE_RESPONSE_TABLE1(TCounter, TBase)
  EV_COMMAND(7, CmCount),
END_RESPONSE_TABLE;

TEST(ResponseTable, HandlerRunsOnTheObjectThatFoundIt) {
  TCounter a, b;
  TEventHandler::TEventInfo info(WM_COMMAND, 7);
  ASSERT_TRUE(b.Find(info));
  info.Handler();
  EXPECT_EQ(a.count, 0);
  EXPECT_EQ(b.count, 1);
}
}  // namespace
