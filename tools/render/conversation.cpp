// Deterministic chat content: phrases of the kind people send in work and
// family group chats, mixed from fixed pools with a seeded generator.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "tools/render/chat_render.h"

namespace render {
namespace {

constexpr std::array<std::string_view, 40> kChinese = {
    "收到，谢谢！",
    "明天下午三点开会，大家记得带电脑",
    "这个方案我觉得可以，再看看预算",
    "好的，我晚点再确认一下",
    "今天的周报已经发到邮箱了，请查收",
    "有人知道会议室在几楼吗？",
    "刚才网络有点卡，没听清楚",
    "麻烦把上周的数据再整理一份给我",
    "辛苦了，早点休息",
    "我们周末去爬山吧，天气预报说是晴天",
    "快递已经到了，放在前台",
    "这个问题我来跟进",
    "老师说作业下周一之前交",
    "晚饭吃什么？火锅还是烧烤",
    "客户那边反馈说页面打开很慢",
    "已经提交审批了，等领导签字",
    "请大家在群里接龙报名",
    "我在路上，大概二十分钟到",
    "合同第三页的条款需要再改一下",
    "妈妈说周日回家吃饭",
    "好的……那我再等等",
    "没问题，交给我吧",
    "先别急，等测试结果出来再说",
    "这周五团建，地点待定",
    "发票抬头写公司全称",
    "图片太模糊了，能再拍一张吗？",
    "新版本上线后记得通知用户",
    "谢谢大家的支持！",
    "我觉得第二个设计稿更好看",
    "停车场入口在东门",
    "报销单据请在月底前提交",
    "孩子今天发烧了，我请假一天",
    "明早八点半楼下集合",
    "会议纪要我整理好了",
    "这家店的评价还不错",
    "周一例会改到周二上午",
    "需求文档更新到第四版了",
    "恭喜恭喜！",
    "嗯嗯，明白了",
    "稍等，我查一下记录",
};

constexpr std::array<std::string_view, 24> kEnglish = {
    "Let me check the PR first",
    "I think the build is broken again",
    "See you at 3pm",
    "OK",
    "Thanks a lot!",
    "Can you review my changes today?",
    "The demo went well",
    "I will send the slides tonight",
    "Sounds good to me",
    "Is the server down?",
    "Happy birthday!",
    "Please update the README",
    "I am working from home today",
    "Deadline is Friday",
    "Meeting moved to Room 402",
    "The new release fixes the login bug",
    "Let's sync tomorrow morning",
    "I have no idea",
    "Good job everyone",
    "Welcome to the team",
    "Could you share the link again?",
    "Running late, sorry",
    "All tests passed",
    "Check your email please",
};

constexpr std::array<std::string_view, 24> kMixed = {
    "我刚把 release notes 发到群里了",
    "下载地址：https://example.com/download?id=2048",
    "会议号 823 4471 0962，密码 5566",
    "价格是 ¥1,299.00，库存还有 36 件",
    "文档链接 https://docs.example.org/share/a7Kq",
    "Wi-Fi 密码是 Guest2024",
    "明天 9:30 在 B2 会议室 review 代码",
    "订单号 20240517-8836 已发货",
    "这个 bug 在 iOS 17 上复现了",
    "用 Chrome 打开，不要用 IE",
    "本周 KPI 完成 87.5%",
    "请把 PDF 版本发我邮箱 li.wei@example.com",
    "航班 CA1831 预计 18:05 到达",
    "我用的是 Python 3.11",
    "GitHub 上的 issue #512 修好了",
    "iPhone 15 Pro 现在打折吗？",
    "第 3 季度营收同比增长 12%",
    "电话 138-0013-8000",
    "项目代号 Atlas，预算 50 万",
    "I 觉得可以，先这样定",
    "API 文档在 wiki 的第 2 节",
    "大家注意：周五 17:00 前提交",
    "问卷链接 https://wj.example.cn/s/8H3",
    "U 盘里有 2 个 G 的视频",
};

constexpr std::array<std::string_view, 12> kSenders = {
    "张伟", "李娜", "王芳",     "刘洋", "陈静", "Kevin",
    "赵磊", "孙悦", "Amy Chen", "周杰", "吴敏", "郑晓东",
};

constexpr std::array<std::string_view, 12> kGroupNames = {
    "产品研发讨论组",         "周末羽毛球俱乐部",   "Project Atlas 项目组",
    "相亲相爱一家人",         "2019届计算机系校友", "市场部 (12)",
    "小区业主交流群",         "前端技术交流",       "家长委员会",
    "Design Review 设计评审", "读书会第7期",        "年会筹备小组",
};

constexpr std::array<std::string_view, 8> kTimes = {
    "昨天 14:32",   "上午 9:05",    "下午 3:47",
    "星期二 20:16", "12:00",        "2024年5月17日 下午 6:30",
    "晚上 11:02",   "星期五 08:45",
};

// Plain modulo picking keeps the sequence the same with every standard
// library (the standard distributions are not portable).
class Picker {
 public:
  explicit Picker(std::uint32_t seed) : engine_(seed) {}
  std::size_t below(std::size_t count) { return engine_() % count; }
  template <typename Pool>
  std::string_view from(const Pool& pool) {
    return pool[below(pool.size())];
  }

 private:
  std::mt19937 engine_;
};

bool endsWithPunctuation(const std::string& text) {
  for (std::string_view mark : {"！", "？", "。", "!", "?", "……"}) {
    if (text.ends_with(mark)) {
      return true;
    }
  }
  return false;
}

std::string messageText(Picker& pick) {
  std::string text;
  const std::size_t pieces = 1 + pick.below(4);
  for (std::size_t i = 0; i < pieces; ++i) {
    const std::size_t pool = pick.below(10);
    std::string_view piece = pool < 5   ? pick.from(kChinese)
                             : pool < 7 ? pick.from(kEnglish)
                                        : pick.from(kMixed);
    if (!text.empty() && !endsWithPunctuation(text)) {
      // Chinese writers run phrases together with full-width punctuation;
      // English ones separate with a space.
      text += (pool >= 5 && pool < 7) ? " " : "，";
    } else if (!text.empty()) {
      text += " ";
    }
    text += piece;
  }
  return text;
}

}  // namespace

Conversation makeConversation(std::uint32_t seed, std::size_t messageCount) {
  Picker pick(seed);
  Conversation conversation{makeGroupName(seed), {}};
  for (std::size_t i = 0; i < messageCount; ++i) {
    if (i == 0 || pick.below(5) == 0) {
      conversation.messages.push_back(
          {Message::Kind::Time, "", std::string(pick.from(kTimes))});
    }
    const bool outgoing = pick.below(3) == 0;
    conversation.messages.push_back(
        {outgoing ? Message::Kind::Outgoing : Message::Kind::Incoming,
         outgoing ? "" : std::string(pick.from(kSenders)), messageText(pick)});
  }
  return conversation;
}

std::string makeGroupName(std::uint32_t seed) {
  return std::string(kGroupNames[seed % kGroupNames.size()]);
}

}  // namespace render
