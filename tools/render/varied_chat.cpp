// Chat pictures composed at random for the recognition benchmark: every
// message is put together from word pools and generated tokens, so no two
// seeds share sentences and no rule can be fitted to a phrase.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tools/render/chat_render.h"

namespace render {
namespace {

// Words split at spaces, so the pools stay readable here.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  while (!text.empty()) {
    const std::size_t space = text.find(' ');
    if (space != 0) out.push_back(text.substr(0, space));
    if (space == std::string_view::npos) break;
    text.remove_prefix(space + 1);
  }
  return out;
}

const std::vector<std::string_view>& chineseWords() {
  static const auto pool = words(
      "我们 你们 他们 大家 今天 明天 昨天 后天 上午 下午 晚上 周末 现在 "
      "刚才 马上 已经 还是 可以 应该 需要 希望 觉得 知道 确认 安排 准备 "
      "讨论 开会 出发 回家 吃饭 休息 加班 上班 下班 请假 报名 提交 修改 "
      "检查 发送 收到 回复 通知 同意 拒绝 支持 帮忙 麻烦 谢谢 辛苦 抱歉 "
      "问题 方案 项目 进度 预算 合同 发票 报销 客户 老板 同事 老师 同学 "
      "孩子 妈妈 爸爸 朋友 邻居 领导 经理 公司 学校 医院 银行 超市 餐厅 "
      "会议室 办公室 停车场 地铁站 火车站 机场 酒店 小区 门口 楼下 前台 "
      "文件 表格 图片 视频 链接 邮件 电话 地址 密码 账号 版本 系统 服务器 "
      "数据 报告 周报 总结 计划 目标 结果 测试 上线 发布 更新 下载 安装 "
      "天气 下雨 晴天 温度 感冒 发烧 体检 快递 外卖 包裹 订单 价格 优惠 "
      "红包 生日 聚餐 旅游 电影 音乐 篮球 跑步 爬山 游泳 咖啡 奶茶 水果 "
      "一下 一起 一定 一直 一般 一样 一点 统一 第一 唯一 万一 一切 "
      "特别 非常 比较 稍微 真的 其实 终于 突然 顺便 尽快 按时 准时 "
      "重要 简单 方便 清楚 满意 开心 着急 担心 放心 注意 记得 别忘了 "
      "哈哈 嗯嗯 好的 好吧 没事 不错 厉害 加油 收藏 转发 点赞 恭喜 "
      "北京 上海 广州 深圳 杭州 成都 南京 武汉 西安 苏州 东门 西门 "
      "春节 国庆 元旦 中秋 端午 年会 团建 培训 面试 考试 作业 论文 "
      "电脑 手机 充电器 耳机 键盘 显示器 打印机 投影仪 路由器 空调");
  return pool;
}

const std::vector<std::string_view>& englishWords() {
  static const auto pool = words(
      "the a an and or but if so to of in on at by for with from about "
      "I you we they he she it this that these those my your our their "
      "is are was were be been have has had do does did will would can "
      "could should must may might shall need want like think know see "
      "check send call meet share review update fix build test deploy "
      "merge push pull release ship start finish cancel book pass miss "
      "all still will tell sell fill spell small call full hello well "
      "class address success access process less boss glass cross "
      "coffee offer staff stuff tomorrow today tonight morning evening "
      "week weekend meeting room office team project plan report file "
      "link page issue bug patch server client data backup login "
      "account email message phone number price order ticket flight "
      "good great fine nice sorry thanks please sure okay really soon "
      "later again already almost always never maybe quickly happy "
      "apply supply summary little bottle letter better matter cool "
      "book look good food school pool door floor free green street "
      "Monday Friday March June Beijing Shanghai Apple Google Linux "
      "Python Java Chrome Excel Word iPhone Android GitHub Slack Zoom "
      "CI CD API SDK URL PDF USB VPN CPU GPU SQL HTML CSS JSON HTTP "
      "OK ID UI UX QA PM HR IT AI ML v2 iOS macOS Wi-Fi e-mail");
  return pool;
}

constexpr std::array<std::string_view, 24> kSenders = {
    "张伟",   "李娜",      "王芳",     "刘洋", "陈静",    "Kevin",
    "赵磊",   "孙悦",      "Amy Chen", "周杰", "吴敏",    "郑晓东",
    "Lily",   "王小明",    "Tom Lee",  "胡蓉", "马超",    "Jessica",
    "林一一", "Bill Gill", "欧阳晓晓", "何佳", "Sally W", "钱程",
};

constexpr std::array<std::string_view, 7> kWeekdays = {
    "星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};

// Emoji drawn in colour; the recognizer must read no text from them.
constexpr std::array<std::string_view, 16> kEmoji = {
    "😀", "😂", "👍", "🎉", "🙏", "😅", "🤔", "👌",
    "🔥", "💪", "😭", "🌹", "🍺", "🎂", "😊",    "👏",
};

class Picker {
 public:
  explicit Picker(std::uint32_t seed) : engine_(seed) {}
  std::size_t below(std::size_t count) { return engine_() % count; }
  bool chance(int percent) { return int(below(100)) < percent; }
  int between(int low, int high) { return low + int(below(high - low + 1)); }
  template <typename Pool>
  std::string from(const Pool& pool) {
    return std::string(pool[below(pool.size())]);
  }
  std::string digits(int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += char('0' + below(10));
    return out;
  }
  std::string letters(int count, bool upper = false) {
    std::string out;
    for (int i = 0; i < count; ++i) {
      out += char((upper ? 'A' : 'a') + below(26));
    }
    return out;
  }

 private:
  std::mt19937 engine_;
};

std::string twoDigits(int value) {
  return (value < 10 ? "0" : "") + std::to_string(value);
}

std::string englishWord(Picker& pick) { return pick.from(englishWords()); }

std::string url(Picker& pick) {
  static constexpr std::array<std::string_view, 6> kTop = {
      ".com", ".cn", ".org", ".net", ".io", ".com.cn"};
  std::string out = pick.chance(70) ? "https://" : "http://";
  if (pick.chance(40)) out += "www.";
  out += pick.letters(pick.between(3, 8)) + pick.from(kTop);
  for (int i = pick.between(0, 3); i > 0; --i) {
    out += "/" + (pick.chance(50) ? pick.letters(pick.between(2, 7))
                                  : pick.digits(pick.between(1, 5)));
  }
  if (pick.chance(30)) {
    out += "?" + pick.letters(pick.between(1, 4)) + "=" +
           pick.digits(pick.between(1, 6));
  }
  return out;
}

std::string email(Picker& pick) {
  static constexpr std::array<std::string_view, 6> kDomains = {
      "example.com", "mail.cn", "corp.example.org",
      "qq.com",      "163.com", "work.io"};
  std::string name = pick.letters(pick.between(2, 7));
  if (pick.chance(40)) name += (pick.chance(50) ? "." : "_") + pick.letters(3);
  if (pick.chance(30)) name += pick.digits(pick.between(2, 4));
  return name + "@" + pick.from(kDomains);
}

std::string amount(Picker& pick) {
  std::string whole = std::to_string(pick.between(1, 99999));
  if (whole.size() > 3 && pick.chance(50)) {
    whole.insert(whole.size() - 3, ",");
  }
  return pick.chance(50) ? whole : whole + "." + pick.digits(2);
}

std::string price(Picker& pick) {
  static constexpr std::array<std::string_view, 5> kSigns = {"¥", "￥", "$",
                                                             "¥", "￥"};
  if (pick.chance(20)) return amount(pick) + "元";
  return pick.from(kSigns) + amount(pick);
}

std::string temperature(Picker& pick) {
  std::string value = std::to_string(pick.between(-15, 39));
  if (pick.chance(25)) value += "." + pick.digits(1);
  switch (pick.below(4)) {
    case 0:
      return value + "°C";
    case 1:
      return value + "°";
    default:
      return value + "℃";
  }
}

std::string date(Picker& pick) {
  const int year = pick.between(2019, 2027);
  const int month = pick.between(1, 12);
  const int day = pick.between(1, 28);
  switch (pick.below(5)) {
    case 0:
      return std::to_string(year) + "-" + twoDigits(month) + "-" +
             twoDigits(day);
    case 1:
      return std::to_string(year) + "/" + std::to_string(month) + "/" +
             std::to_string(day);
    case 2:
      return std::to_string(month) + "月" + std::to_string(day) + "日";
    case 3:
      return std::to_string(year) + "年" + std::to_string(month) + "月" +
             std::to_string(day) + "日";
    default:
      return twoDigits(day) + "." + twoDigits(month) + "." +
             std::to_string(year);
  }
}

std::string clock(Picker& pick) {
  std::string out = std::to_string(pick.between(0, 23)) + ":" +
                    twoDigits(pick.between(0, 59));
  if (pick.chance(20)) out += ":" + twoDigits(pick.between(0, 59));
  if (pick.chance(15)) out += pick.chance(50) ? " AM" : " PM";
  return out;
}

std::string fileName(Picker& pick) {
  static constexpr std::array<std::string_view, 10> kExtensions = {
      ".pdf", ".docx",   ".xlsx", ".zip",  ".png",
      ".JPG", ".tar.gz", ".exe",  ".pptx", ".txt"};
  std::string out;
  switch (pick.below(4)) {
    case 0:
      out = englishWord(pick) + "_v" + std::to_string(pick.between(1, 9)) +
            "." + std::to_string(pick.between(0, 20));
      break;
    case 1:
      out = pick.letters(pick.between(3, 7)) + "-" +
            std::to_string(pick.between(0, 3)) + "." +
            std::to_string(pick.between(0, 30)) + "." +
            std::to_string(pick.between(0, 9));
      break;
    case 2:
      out = "IMG_" + pick.digits(4);
      break;
    default:
      out = pick.from(chineseWords()) + pick.from(chineseWords()) +
            (pick.chance(50) ? "(" + std::to_string(pick.between(1, 5)) + ")"
                             : "_" + pick.digits(8));
  }
  return out + pick.from(kExtensions);
}

std::string version(Picker& pick) {
  return (pick.chance(50) ? "v" : "V") + std::to_string(pick.between(0, 12)) +
         "." + std::to_string(pick.between(0, 40)) +
         (pick.chance(50) ? "." + std::to_string(pick.between(0, 99)) : "");
}

std::string phone(Picker& pick) {
  switch (pick.below(4)) {
    case 0:
      return "1" + pick.digits(2) + "-" + pick.digits(4) + "-" + pick.digits(4);
    case 1:
      return "1" + pick.digits(10);
    case 2:
      return "+86 " + pick.digits(2) + " " + pick.digits(4) + " " +
             pick.digits(4);
    default:
      return "(0" + pick.digits(2) + ") " + pick.digits(4) + "-" +
             pick.digits(4);
  }
}

std::string quantity(Picker& pick) {
  static constexpr std::array<std::string_view, 12> kUnits = {
      "%", "％", "kg", "km", "min", "GB", "MB", "个", "件", "人", "页", "x"};
  return std::to_string(pick.between(0, 999)) + pick.from(kUnits);
}

// Code-ish and symbol-rich bits people paste into chats.
std::string symbols(Picker& pick) {
  const std::string a = englishWord(pick);
  const std::string b = englishWord(pick);
  switch (pick.below(14)) {
    case 0:
      return a + "/" + b;
    case 1:
      return "#" + pick.digits(pick.between(2, 4));
    case 2:
      return "@" + pick.from(kSenders);
    case 3:
      return "[" + a + "]";
    case 4:
      return "{" + a + "}";
    case 5:
      return "<" + a + ">";
    case 6:
      return a + "_" + b;
    case 7:
      return "~/" + a + "/" + b;
    case 8:
      return a + " == " + b;
    case 9:
      return "--" + a;
    case 10:
      return "x*" + pick.digits(1) + "+" + pick.digits(1) + "=" +
             pick.digits(2);
    case 11:
      return "'" + a + "'";
    case 12:
      return "\"" + a + "\"";
    default:
      return a + "|" + b + "^" + pick.digits(1) + "`" + b + "`" + "\\" + a +
             "&" + b + ";";
  }
}

std::string token(Picker& pick) {
  switch (pick.below(13)) {
    case 0:
      return url(pick);
    case 1:
      return email(pick);
    case 2:
    case 3:
      return price(pick);
    case 4:
      return temperature(pick);
    case 5:
      return date(pick);
    case 6:
      return clock(pick);
    case 7:
      return fileName(pick);
    case 8:
      return version(pick);
    case 9:
      return phone(pick);
    case 10:
      return quantity(pick);
    default:
      return symbols(pick);
  }
}

// A Chinese clause: words run together, now and then a token, an English
// word or a quoted word inside. `fullWidth` picks the forms of the marks
// the clause uses inside.
std::string chineseClause(Picker& pick, bool fullWidth) {
  std::string out;
  const int count = pick.between(2, 6);
  for (int i = 0; i < count; ++i) {
    const std::size_t kind = pick.below(20);
    if (kind == 0) {
      out += " " + token(pick) + " ";
    } else if (kind == 1) {
      out += (pick.chance(50) ? " " : "") + englishWord(pick) +
             (pick.chance(50) ? " " : "");
    } else if (kind == 2) {
      static constexpr std::array<std::string_view, 6> kOpen = {
          "“", "《", "【", "「", "（", "『"};
      static constexpr std::array<std::string_view, 6> kClose = {
          "”", "》", "】", "」", "）", "』"};
      std::size_t which = pick.below(kOpen.size());
      if (!fullWidth && which == 4) {
        out += "(" + pick.from(chineseWords()) + ")";
      } else {
        out += std::string(kOpen[which]) + pick.from(chineseWords()) +
               std::string(kClose[which]);
      }
    } else if (kind == 3) {
      out += std::to_string(pick.between(1, 500));
    } else if (kind == 4) {
      out += pick.chance(50) ? "一" : "一个";
    } else {
      out += pick.from(chineseWords());
    }
  }
  // Tokens at the clause's edges lose their spaces.
  while (out.starts_with(' ')) out.erase(0, 1);
  while (out.ends_with(' ')) out.pop_back();
  std::string tidy;
  for (char c : out) {
    if (c != ' ' || !tidy.ends_with(' ')) tidy += c;
  }
  return tidy;
}

std::string englishSentence(Picker& pick) {
  std::string out;
  const int count = pick.between(2, 9);
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += pick.chance(8) ? ", " : " ";
    std::string word = pick.chance(10) ? token(pick) : englishWord(pick);
    if (i == 0 && word[0] >= 'a' && word[0] <= 'z') word[0] -= 'a' - 'A';
    out += word;
  }
  static constexpr std::array<std::string_view, 12> kEnds = {
      "", ".", ".", "!", "?", "...", "!!", "??", ":)", ";", "?!", "."};
  return out + pick.from(kEnds);
}

std::string chineseSentence(Picker& pick) {
  // Most writers use the full-width marks; some type half-width ones.
  const bool fullWidth = !pick.chance(20);
  static constexpr std::array<std::string_view, 5> kInsideFull = {
      "，", "，", "、", "；", "："};
  static constexpr std::array<std::string_view, 5> kInsideHalf = {
      ",", ",", ", ", ";", ":"};
  static constexpr std::array<std::string_view, 12> kEndsFull = {
      "", "。", "。", "！", "？", "……", "～", "！！", "？？", "。", "——", "?"};
  static constexpr std::array<std::string_view, 8> kEndsHalf = {
      "", ".", "!", "?", "...", "~", "!!", "??"};
  std::string out;
  const int clauses = pick.between(1, 3);
  for (int i = 0; i < clauses; ++i) {
    if (i > 0) {
      out += fullWidth ? pick.from(kInsideFull) : pick.from(kInsideHalf);
    }
    out += chineseClause(pick, fullWidth);
  }
  return out + (fullWidth ? pick.from(kEndsFull) : pick.from(kEndsHalf));
}

std::string messageText(Picker& pick) {
  if (pick.chance(3)) {
    // An emoji alone, or a few of them.
    std::string out;
    for (int i = pick.between(1, 3); i > 0; --i) out += pick.from(kEmoji);
    return out;
  }
  std::string text;
  const int pieces = pick.between(1, 3);
  for (int i = 0; i < pieces; ++i) {
    if (!text.empty()) {
      text += pick.chance(12) ? pick.from(kEmoji) : "";
      text += pick.chance(40) ? " " : "";
    }
    const std::size_t kind = pick.below(10);
    text += kind < 5   ? chineseSentence(pick)
            : kind < 8 ? englishSentence(pick)
                       : token(pick);
  }
  if (pick.chance(8)) text += pick.chance(50) ? "✔" : "√";
  if (pick.chance(12)) {
    for (int i = pick.between(1, 3); i > 0; --i) text += pick.from(kEmoji);
  }
  return text;
}

std::string timeStamp(Picker& pick) {
  static constexpr std::array<std::string_view, 6> kParts = {
      "上午 ", "下午 ", "晚上 ", "昨天 ", "", "凌晨 "};
  switch (pick.below(4)) {
    case 0:
      return pick.from(kWeekdays) + " " + clock(pick);
    case 1:
      return date(pick) + " " + clock(pick);
    default:
      return pick.from(kParts) + clock(pick);
  }
}

// Themes and bubble colours as users set them.
ChatStyle style(Picker& pick) {
  ChatStyle style;
  style.textSize = pick.between(12, 16);
  style.smallTextSize = style.textSize <= 13 ? 11 : 12;
  style.scale = pick.chance(35) ? 2 : 1;
  if (pick.chance(35)) {
    // Dark theme.
    style.background = {0.067, 0.067, 0.067};
    style.incomingBubble = {0.173, 0.173, 0.173};
    style.incomingText = {0.85, 0.85, 0.85};
    style.greyText = {0.45, 0.45, 0.45};
    static constexpr std::array<Colour, 3> kOutgoing = {
        Colour{0.243, 0.710, 0.459}, Colour{0.145, 0.388, 0.667},
        Colour{0.227, 0.227, 0.227}};
    style.outgoingBubble = kOutgoing[pick.below(kOutgoing.size())];
    style.outgoingText = style.outgoingBubble.green > 0.6
                             ? Colour{0.08, 0.08, 0.08}
                             : Colour{0.9, 0.9, 0.9};
  } else {
    static constexpr std::array<Colour, 3> kBackgrounds = {
        Colour{0.961, 0.961, 0.961}, Colour{0.929, 0.929, 0.929},
        Colour{1, 1, 1}};
    style.background = kBackgrounds[pick.below(kBackgrounds.size())];
    style.incomingBubble = style.background.red > 0.99
                               ? Colour{0.937, 0.937, 0.937}
                               : Colour{1, 1, 1};
    static constexpr std::array<Colour, 4> kOutgoing = {
        Colour{0.584, 0.925, 0.412}, Colour{0.780, 0.890, 1.0},
        Colour{1.0, 0.941, 0.690}, Colour{0.118, 0.533, 0.898}};
    style.outgoingBubble = kOutgoing[pick.below(kOutgoing.size())];
    style.outgoingText = style.outgoingBubble.red < 0.2 ? Colour{1, 1, 1}
                                                        : Colour{0.1, 0.1, 0.1};
    style.greyText = {0.62, 0.62, 0.62};
  }
  return style;
}

}  // namespace

VariedChat makeVariedChat(std::uint32_t seed) {
  // The seed is spread first: neighbouring seeds of mt19937 start alike.
  Picker pick(seed * 2654435761u + 97);
  VariedChat chat;
  chat.style = style(pick);
  if (chat.style.scale == 2) {
    chat.width = pick.between(480, 560);
    chat.height = pick.between(320, 380);
  } else {
    chat.width = pick.between(620, 980);
    chat.height = pick.between(460, 600);
  }
  chat.conversation.name = makeVariedTitle(seed);
  for (int i = 0; i < 24; ++i) {
    if (i == 0 || pick.chance(18)) {
      chat.conversation.messages.push_back(
          {Message::Kind::Time, "", timeStamp(pick)});
    }
    const bool outgoing = pick.chance(35);
    chat.conversation.messages.push_back(
        {outgoing ? Message::Kind::Outgoing : Message::Kind::Incoming,
         outgoing || pick.chance(10) ? "" : pick.from(kSenders),
         messageText(pick)});
  }
  return chat;
}

TextDrawing makeTextDrawing(std::uint32_t seed,
                            const std::vector<std::string>& families) {
  return makeTextDrawing(seed, DrawingChoices{.families = families});
}

TextDrawing makeTextDrawing(std::uint32_t seed, const DrawingChoices& choices) {
  // A generator of its own, so that a seed's chat text stays the same
  // whichever drawing is chosen for it.
  Picker pick(seed * 3266489917u + 7);
  TextDrawing drawing;
  drawing.antialias =
      choices.antialiasing[pick.below(choices.antialiasing.size())];
  drawing.hinting = choices.hintings[pick.below(choices.hintings.size())];
  drawing.family = pick.from(choices.families);
  return drawing;
}

std::string makeVariedTitle(std::uint32_t seed) {
  Picker pick(seed * 2246822519u + 13);
  std::string title = pick.from(chineseWords()) + pick.from(chineseWords());
  switch (pick.below(4)) {
    case 0:
      return title + "群";
    case 1:
      return title + " (" + std::to_string(pick.between(3, 500)) + ")";
    case 2:
      return englishWord(pick) + " " + englishWord(pick) + " " + title;
    default:
      return title + "（" + std::to_string(pick.between(3, 500)) + "）";
  }
}

}  // namespace render
