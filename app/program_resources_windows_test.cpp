// The Windows resources of both programs, read back from the programs themselves: the version
// (in Japanese), the icon at the sizes Windows shows, and the manifest. This test program carries
// the window program's resources, so its own process shows what the manifest does.

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace kanbelogen {
namespace {

namespace fs = std::filesystem;

// Resource types, as numbers: RT_GROUP_ICON and RT_MANIFEST are narrow texts in a build
// without UNICODE.
constexpr int kIconGroup = 14;
constexpr int kManifest = 24;

std::wstring Wide(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end())).wstring();
}

std::string Utf8(const std::wstring& text) {
  const std::u8string utf8 = fs::path(text).u8string();
  return std::string(utf8.begin(), utf8.end());
}

std::wstring ThisProgram() {
  std::wstring path(MAX_PATH * 4, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return path;
}

// The version resource's text value name (in its Japanese block) of the program at path.
std::string VersionText(const std::wstring& path, const std::wstring& name) {
  DWORD ignored = 0;
  std::vector<char> block(GetFileVersionInfoSizeW(path.c_str(), &ignored));
  if (block.empty() || !GetFileVersionInfoW(path.c_str(), 0, block.size(), block.data())) {
    return "(no version resource)";
  }
  void* value = nullptr;
  UINT length = 0;
  const std::wstring query = L"\\StringFileInfo\\041104B0\\" + name;
  if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) {
    return "(no " + Utf8(name) + ")";
  }
  return Utf8(static_cast<const wchar_t*>(value));
}

// The program at path, loaded as data for its resources.
class ProgramResources {
 public:
  explicit ProgramResources(const std::wstring& path)
      : module_(LoadLibraryExW(path.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ProgramResources(const ProgramResources&) = delete;
  ProgramResources& operator=(const ProgramResources&) = delete;
  ~ProgramResources() {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  bool Loaded() const { return module_ != nullptr; }

  std::string Bytes(int type, int id) const {
    const HRSRC found = FindResourceW(module_, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type));
    if (found == nullptr) return {};
    const HGLOBAL loaded = LoadResource(module_, found);
    const char* data = static_cast<const char*>(LockResource(loaded));
    return data == nullptr ? std::string() : std::string(data, SizeofResource(module_, found));
  }

  // The widths of the images in icon group 1 (a width of 0 means 256).
  std::set<int> IconSizes() const {
    const std::string group = Bytes(kIconGroup, 1);
    std::set<int> sizes;
    if (group.size() < 6) return sizes;
    const int count = static_cast<unsigned char>(group[4]) | static_cast<unsigned char>(group[5])
                                                                 << 8;
    constexpr std::size_t kEntryBytes = 14;
    for (int i = 0; i < count && 6 + (i + 1) * kEntryBytes <= group.size(); ++i) {
      const int width = static_cast<unsigned char>(group[6 + i * kEntryBytes]);
      sizes.insert(width == 0 ? 256 : width);
    }
    return sizes;
  }

 private:
  HMODULE module_;
};

TEST(ProgramResources, EachProgramNamesItselfShowsItsIconAndCarriesTheManifest) {
  const struct {
    std::wstring path;
    std::string description;
    std::string fileName;
  } programs[] = {
      {Wide(KANBELOGEN_PROGRAM), "Kanbelogen コマンドライン", "kanbelogen.exe"},
      {ThisProgram(), "Kanbelogen", "kanbelogen-window.exe"},
  };
  for (const auto& program : programs) {
    SCOPED_TRACE(program.fileName);
    EXPECT_EQ(VersionText(program.path, L"FileDescription"), program.description);
    EXPECT_EQ(VersionText(program.path, L"OriginalFilename"), program.fileName);
    EXPECT_EQ(VersionText(program.path, L"ProductName"), "Kanbelogen");
    EXPECT_EQ(VersionText(program.path, L"FileVersion"), KANBELOGEN_VERSION);
    EXPECT_EQ(VersionText(program.path, L"ProductVersion"), KANBELOGEN_VERSION);

    const ProgramResources resources(program.path);
    ASSERT_TRUE(resources.Loaded());
    const std::set<int> sizes = resources.IconSizes();
    for (int size : {16, 24, 32, 48, 256}) EXPECT_TRUE(sizes.count(size)) << size;
    const std::string manifest = resources.Bytes(kManifest, 1);
    EXPECT_NE(manifest.find(">UTF-8</activeCodePage>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">PerMonitorV2, PerMonitor</dpiAwareness>"), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
  }
}

// The manifest at work in this process: the narrow calls' code page is UTF-8, whatever the
// system's (932 under this test's Wine).
TEST(ProgramResources, TheManifestMakesUtf8TheAnsiCodePage) {
  EXPECT_EQ(GetACP(), static_cast<UINT>(CP_UTF8));
}

}  // namespace
}  // namespace kanbelogen
