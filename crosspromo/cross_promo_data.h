// The cross-promotion list: icons for the banner and the popup, each an image link and a store link. The
// same record is downloaded, cached in "crosspromo.txt" and shown.
#pragma once

#include <string>
#include <vector>

namespace CrossPromo {

struct IconData {
  std::string img;  // link of the icon's picture
  std::string url;  // link opened when the icon is pressed
  bool operator==(const IconData&) const = default;
  template <class V>
  void Members(V& v) {
    v("img", img);
    v("url", url);
  }
};

struct CrossPromoPersisterData {
  std::vector<IconData> banners;  // slot order
  std::vector<IconData> popups;   // rotation order
  template <class V>
  void Members(V& v) {
    v("banners", banners);
    v("popups", popups);
  }
};

}  // namespace CrossPromo
