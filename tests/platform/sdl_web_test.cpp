/*
 * Runs the download engine against a loopback HTTP server inside the test process. A request
 * returns an id at once; Update() moves the transfers forward, Wait() pauses on their sockets, and
 * Result(id) shows the outcome until Release(id). Await() bundles that polling for the tests. They
 * cover late loading of the curl library, limits on time and size, link and redirect checks,
 * picture decoding, and dropping requests that are still open.
 */
#ifdef SMK_HAVE_SDL

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/curl_library.h"
#include "platform/sdl/web.h"
#include "tests/support/loopback_server.h"

namespace sdl = platform::sdl;

namespace {

using TestServer = test_support::LoopbackServer;

// A loopback port with nothing listening on it.
int ClosedPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind lets the system pick a free one; getsockname then reads back
  // which it was. Without a listen call, connections to it are refused.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

std::string ReadFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Polls until the request is done, waiting on the sockets in between (bounded).
const platform::WebResult& Await(sdl::SdlWeb& web, platform::IWeb::RequestId id) {
  // At most 400 rounds, so a stuck request fails the caller's checks instead of hanging the test.
  // The id must not have been released, as Result would then be null and is dereferenced here.
  for (int i = 0; i < 400 && !web.Result(id)->done; ++i) {
    web.Update();
    if (!web.Result(id)->done) web.Wait(50);
  }
  return *web.Result(id);
}

// Short limits let the timeout test finish quickly; the loopback server otherwise answers well
// within them.
platform::WebLimits FastLimits() {
  platform::WebLimits l;
  l.connectTimeoutMs = 300;
  l.totalTimeoutMs = 300;
  return l;
}

}  // namespace

TEST(SdlWeb, TheLibraryIsLoadedByTheFirstDownloadOnly) {
  // A loaded library stays visible to the whole process, so the check below means something only
  // if no earlier test has downloaded.
  if (sdl::CurlLibrary::Loaded()) GTEST_SKIP() << "an earlier test of this process has downloaded";
  const auto loaded = [] {
    // RTLD_NOLOAD gives a handle only if the library is already in memory, so asking does not load
    // it. A handle raises the reference count, which dlclose takes back.
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (lib) dlclose(lib);
    return lib != nullptr;
  };
  EXPECT_FALSE(loaded());
  TestServer server;
  server.Set("/ok", {200, "hello shop", "", false, false});
  sdl::SdlWeb web(FastLimits());
  web.Update();
  // A link the engine refuses never needs the library.
  const auto refused = web.GetText("ftp://127.0.0.1/list.json");
  EXPECT_EQ(std::string(platform::kRefusedDownload), Await(web, refused).error);
  EXPECT_FALSE(loaded());
  const auto ok = web.GetText(server.Url("/ok"));
  EXPECT_EQ("hello shop", Await(web, ok).body);
  EXPECT_TRUE(loaded());
}

TEST(SdlWeb, TextSuccessAndHttpErrors) {
  TestServer server;
  server.Set("/ok", {200, "hello shop", "", false, false});
  server.Set("/gone", {410, "gone", "", false, false});
  sdl::SdlWeb web(FastLimits());
  // All three are started before the first Await, so they share its Update calls and a later one
  // may already be done when its turn comes.
  const auto ok = web.GetText(server.Url("/ok"));
  const auto missing = web.GetText(server.Url("/missing"));
  const auto gone = web.GetText(server.Url("/gone"));
  const auto& a = Await(web, ok);
  EXPECT_TRUE(a.ok) << a.error;
  EXPECT_EQ(200, a.status);
  EXPECT_EQ("hello shop", a.body);
  const auto& b = Await(web, missing);
  EXPECT_FALSE(b.ok);
  EXPECT_EQ(404, b.status);
  EXPECT_EQ("HTTP 404", b.error);
  EXPECT_EQ("HTTP 410", Await(web, gone).error);
  // Ends the life of the stored result, so the reference a must not be read after this.
  web.Release(ok);
  EXPECT_EQ(nullptr, web.Result(ok));
}

TEST(SdlWeb, RefusedConnectionAndTimeoutAreErrors) {
  TestServer server;
  server.Set("/slow", {200, "late", "", true, false});
  sdl::SdlWeb web(FastLimits());
  const auto refused = web.GetText("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/");
  const auto slow = web.GetText(server.Url("/slow"));
  const auto& r = Await(web, refused);
  EXPECT_FALSE(r.ok);
  // Status 0 means no HTTP answer arrived, unlike the 404 and 410 failures, which keep their
  // status.
  EXPECT_EQ(0, r.status);
  EXPECT_FALSE(r.error.empty());
  const auto& s = Await(web, slow);
  EXPECT_TRUE(s.done);
  EXPECT_FALSE(s.ok);
  EXPECT_NE(std::string::npos, s.error.find("timed out")) << s.error;
  server.Release();
}

TEST(SdlWeb, UpdateNeverWaitsForAHeldResponse) {
  TestServer server;
  server.Set("/held", {200, "finally", "", true, false});
  // Uses the default limits, since the 300 ms of FastLimits() could end the held request before
  // the server releases it.
  sdl::SdlWeb web;
  const auto id = web.GetText(server.Url("/held"));
  // Calls Update without Wait, so each round has to return while the answer is still held back.
  for (int i = 0; i < 5; ++i) {
    web.Update();
    EXPECT_FALSE(web.Result(id)->done) << "poll " << i;
  }
  EXPECT_EQ(1u, web.InFlight());
  server.Release();
  const auto& r = Await(web, id);
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ("finally", r.body);
  // Finished requests no longer count as in flight, even though this one's result has not been
  // released.
  EXPECT_EQ(0u, web.InFlight());
}

TEST(SdlWeb, BodiesOverTheCapAreAborted) {
  TestServer server;
  platform::WebLimits limits = FastLimits();
  // Longer than the usual 300 ms, so that the size limit and not the clock ends the large
  // transfers.
  limits.totalTimeoutMs = 5000;
  limits.maxTextBytes = 1000;
  limits.maxImageBytes = 50;
  server.Set("/big", {200, std::string(1001, 'x'), "", false, false});
  server.Set("/stream", {200, std::string(200000, 'x'), "", false, true});
  // The limit is inclusive: 1000 bytes pass and the 1001 of /big do not.
  server.Set("/fits", {200, std::string(1000, 'x'), "", false, false});
  server.Set("/img", {200, ReadFile(std::string(SMK_SOURCE_DIR) + "/tests/fixtures/render/pictures/checker.png"), "", false, false});
  sdl::SdlWeb web(limits);
  for (const char* path : {"/big", "/stream"}) {
    const auto& r = Await(web, web.GetText(server.Url(path)));
    EXPECT_FALSE(r.ok) << path;
    EXPECT_EQ("response larger than 1000 bytes", r.error) << path;
    // Bytes that arrived before the abort are not handed out as a partial body.
    EXPECT_TRUE(r.body.empty()) << path;
  }
  EXPECT_TRUE(Await(web, web.GetText(server.Url("/fits"))).ok);
  EXPECT_EQ("response larger than 50 bytes", Await(web, web.GetImage(server.Url("/img"))).error);
}

TEST(SdlWeb, ImagesAreDecodedToRgba) {
  TestServer server;
  std::string huge = ReadFile(std::string(SMK_SOURCE_DIR) + "/tests/fixtures/render/pictures/checker.png");
  // Same file with a header claiming 100000 x 100000 pixels.
  const char side[4] = {0x00, 0x01, static_cast<char>(0x86), static_cast<char>(0xa0)};
  // A PNG header stores width at byte 16 and height at byte 20, high byte first: 0x000186a0 is
  // 100000. The checksum is left as it was, yet the size is what gets reported, so it is checked
  // ahead of full decoding.
  huge.replace(16, 4, side, 4);
  huge.replace(20, 4, side, 4);
  server.Set("/checker.png", {200, ReadFile(std::string(SMK_SOURCE_DIR) + "/tests/fixtures/render/pictures/checker.png"), "", false, false});
  server.Set("/photo.jpg", {200, ReadFile(std::string(SMK_SOURCE_DIR) + "/tests/fixtures/render/pictures/photo.jpg"), "", false, false});
  server.Set("/huge.png", {200, huge, "", false, false});
  server.Set("/text", {200, "{\"banners\": []}", "", false, false});
  sdl::SdlWeb web(FastLimits());
  const auto& png = Await(web, web.GetImage(server.Url("/checker.png")));
  ASSERT_TRUE(png.ok) << png.error;
  ASSERT_NE(nullptr, png.image);
  EXPECT_EQ(16, png.image->width);
  EXPECT_EQ(16, png.image->height);
  ASSERT_EQ(16u * 16u * 4u, png.image->rgba.size());
  EXPECT_EQ((std::vector<uint8_t>{255, 140, 0, 255}), std::vector<uint8_t>(png.image->rgba.begin(), png.image->rgba.begin() + 4));
  // The last byte is the alpha of the lower right pixel, so transparency has to survive decoding.
  EXPECT_EQ(0, png.image->rgba.back());
  const auto& jpg = Await(web, web.GetImage(server.Url("/photo.jpg")));
  ASSERT_TRUE(jpg.ok) << jpg.error;
  EXPECT_EQ(40, jpg.image->width);
  EXPECT_EQ(30, jpg.image->height);
  const auto& big = Await(web, web.GetImage(server.Url("/huge.png")));
  EXPECT_EQ("picture too large: 100000x100000", big.error);
  EXPECT_EQ(nullptr, big.image);
  // Status 200 is not enough for an image request; the JSON body is turned down as a picture.
  EXPECT_EQ("not a PNG or JPEG picture", Await(web, web.GetImage(server.Url("/text"))).error);
}

TEST(SdlWeb, PicturesAreDecodedOnlyAsTheFormatTheirHeaderClaims) {
  // A frame header of 257x257 pixels, then a vector picture that a guessing decoder reads at 12000x12000.
  std::string fake("\xff\xd8\xff\xc0\x01\x01\x08\x01\x01\x01\x01", 11);
  fake += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"12000\" height=\"12000\"><rect width=\"1\" height=\"1\"/></svg>";
  ASSERT_LE(fake.size(), 130u);
  std::string error;
  // Called directly first, to see the decoder's own message; the same bytes then go through a real
  // download below.
  EXPECT_EQ(nullptr, sdl::SdlWeb::DecodePicture(fake, platform::WebLimits{}, error));
  EXPECT_NE(std::string::npos, error.find("picture cannot be decoded")) << error;

  TestServer server;
  server.Set("/fake.jpg", {200, fake, "", false, false});
  sdl::SdlWeb web(FastLimits());
  const auto& r = Await(web, web.GetImage(server.Url("/fake.jpg")));
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(nullptr, r.image);
}

TEST(SdlWeb, PlainHttpElsewhereIsRefusedWithoutConnecting) {
  sdl::SdlWeb web(FastLimits());
  const auto a = web.GetText("http://example.com/crosspromo.json");
  const auto b = web.GetImage("file:///etc/passwd");
  // A refusal is not reported inside GetText or GetImage. It shows up at the next Update, so
  // callers handle it like any other finished request.
  EXPECT_FALSE(web.Result(a)->done);
  web.Update();
  for (auto id : {a, b}) {
    const auto* r = web.Result(id);
    EXPECT_TRUE(r->done);
    EXPECT_FALSE(r->ok);
    EXPECT_EQ("refused: only https links may be downloaded", r->error);
  }
  // Shows that both links were turned down before any connection was opened.
  EXPECT_EQ(0, web.ConnectionsMade());
}

TEST(SdlWeb, RedirectsAreCheckedAndCounted) {
  TestServer server;
  server.Set("/ok", {200, "landed", "", false, false});
  // A relative target on the same server is followed, while /away names plain http on another host
  // and is refused.
  server.Set("/hop", {302, "", "Location: /ok\r\n", false, false});
  server.Set("/loop", {302, "", "Location: /loop\r\n", false, false});
  server.Set("/away", {301, "", "Location: http://example.com/list.json\r\n", false, false});
  sdl::SdlWeb web(FastLimits());
  const auto& hop = Await(web, web.GetText(server.Url("/hop")));
  EXPECT_TRUE(hop.ok) << hop.error;
  EXPECT_EQ("landed", hop.body);
  EXPECT_EQ("too many redirects", Await(web, web.GetText(server.Url("/loop"))).error);
  EXPECT_EQ("refused redirect: only https links may be downloaded", Await(web, web.GetText(server.Url("/away"))).error);
}

TEST(SdlWeb, ReleasingARequestInFlightIsSafe) {
  TestServer server;
  server.Set("/held", {200, "x", "", true, false});
  // Held by pointer so that it can be destroyed while b is open and before the server lets the
  // answers go.
  auto web = std::make_unique<sdl::SdlWeb>(FastLimits());
  const auto a = web->GetText(server.Url("/held"));
  const auto b = web->GetText(server.Url("/held"));
  web->Update();
  web->Release(a);
  EXPECT_EQ(nullptr, web->Result(a));
  // Runs once more after the release, so that any leftover of the dropped transfer would be met
  // while b is still active.
  web->Update();
  // Destroyed with a request still open.
  web.reset();
  (void)b;
  server.Release();
}

#endif  // SMK_HAVE_SDL
