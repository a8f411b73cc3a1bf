#!/usr/bin/env python3
"""Writes the benchmark's standard-document equivalents into a folder (deterministic):
  twitter.json  - a search reply: statuses with nested users, ids, long texts with
                  escaped non-ASCII, many short keys (about 0.6 MB)
  citm_catalog.json - an event catalogue: objects keyed by numbers, arrays of ids,
                  nulls, prices (about 1.7 MB)
  canada.json   - GeoJSON polygons: long arrays of coordinate pairs of doubles (about 2.2 MB)
  big_1mb.json, big_10mb.json, big_100mb.json - a history reply mixing the three shapes
Usage: make_docs.py OUTDIR"""
import json
import os
import random
import sys


def twitter(r, n):
    words = ["wallet", "node", "block", "caf\u00e9", "\u6771\u4eac", "stake", "\U0001f680", "fee", "token", "memo"]
    statuses = []
    for i in range(n):
        uid = r.randrange(10**9, 10**10)
        statuses.append({
            "metadata": {"result_type": "recent", "iso_language_code": r.choice(["en", "ja", "fr"])},
            "created_at": "Sun Aug 31 00:29:%02d +0000 2014" % (i % 60),
            "id": 505874924095815681 + i, "id_str": str(505874924095815681 + i),
            "text": " ".join(r.choice(words) for _ in range(r.randrange(6, 24))) + " \"q\" \\ end",
            "source": "<a href=\"http://example.invalid/app\" rel=\"nofollow\">client</a>",
            "truncated": False, "in_reply_to_status_id": None if r.random() < 0.7 else uid,
            "user": {"id": uid, "id_str": str(uid), "name": "user %d \u00fc" % i, "screen_name": "u%d" % i,
                     "location": r.choice(["", "Z\u00fcrich", "\u5927\u962a"]), "description": " ".join(r.choice(words) for _ in range(12)),
                     "url": None, "entities": {"description": {"urls": []}}, "protected": False,
                     "followers_count": r.randrange(0, 100000), "friends_count": r.randrange(0, 5000),
                     "created_at": "Mon Jul 28 04:07:48 +0000 2014", "favourites_count": r.randrange(0, 900),
                     "utc_offset": None, "time_zone": None, "geo_enabled": r.random() < 0.5, "verified": False,
                     "statuses_count": r.randrange(0, 90000), "lang": "ja",
                     "profile_background_color": "C0DEED", "profile_image_url": "http://pbs.example.invalid/%d.jpeg" % uid,
                     "default_profile": True, "following": False, "notifications": False},
            "geo": None, "coordinates": None, "place": None, "contributors": None,
            "retweet_count": r.randrange(0, 500), "favorite_count": r.randrange(0, 500),
            "entities": {"hashtags": [{"text": r.choice(words), "indices": [r.randrange(0, 50), r.randrange(50, 99)]}],
                         "symbols": [], "urls": [], "user_mentions": []},
            "favorited": False, "retweeted": False, "lang": "ja"})
    return {"statuses": statuses, "search_metadata": {"completed_in": 0.087, "max_id": 505874924095815681 + n,
                                                       "query": "%E4%B8%80", "count": n, "since_id": 0}}


def citm(r, n):
    events, perfs = {}, []
    for i in range(n):
        eid = 138586341 + i * 7
        events[str(eid)] = {"description": None, "id": eid, "logo": None if i % 3 else "/images/UE0AAAAACEKo6QAAAAZDSVRN",
                            "name": "Concert %d" % i, "subTopicIds": [337184269, 337184283 + i % 9],
                            "subjectCode": None, "subtitle": None, "topicIds": [324846099, 107888604]}
        perfs.append({"eventId": eid, "id": 339887544 + i, "logo": None, "name": None,
                      "prices": [{"amount": r.randrange(10, 400) * 950, "audienceSubCategoryId": 337100890,
                                  "seatCategoryId": 338937295 + k} for k in range(r.randrange(1, 5))],
                      "seatCategories": [{"areas": [{"areaId": 205705999 + k, "blockIds": []} for k in range(r.randrange(1, 8))],
                                          "seatCategoryId": 338937295}],
                      "seatMapImage": None, "start": 1372701600000 + i * 86400000, "venueCode": "PLEYEL_PLEYEL"})
    return {"areaNames": {str(205705993 + k): "Area %d" % k for k in range(40)},
            "events": events, "performances": perfs, "venueNames": {"PLEYEL_PLEYEL": "Salle Pleyel"}}


def canada(r, n):
    rings = []
    for k in range(n):
        x, y = -65.0 - r.random() * 70, 45.0 + r.random() * 30
        ring = []
        for _ in range(r.randrange(200, 900)):
            x += (r.random() - 0.5) * 0.01
            y += (r.random() - 0.5) * 0.01
            ring.append([round(x, 15), round(y, 15)])
        rings.append(ring)
    return {"type": "FeatureCollection", "features": [{"type": "Feature", "properties": {"name": "Canada"},
                                                       "geometry": {"type": "Polygon", "coordinates": rings}}]}


def write(path, obj, pretty=False):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(obj, f, ensure_ascii=False, indent=1 if pretty else None, separators=None if pretty else (",", ":"))
    return os.path.getsize(path)


def big(path, target, r):
    # One array of chunks of all three shapes, written until the target size.
    chunks = [json.dumps(twitter(r, 40), ensure_ascii=False, separators=(",", ":")),
              json.dumps(citm(r, 60), separators=(",", ":")),
              json.dumps(canada(r, 6), separators=(",", ":"))]
    size = 0
    with open(path, "w", encoding="utf-8") as f:
        f.write('{"jsonrpc":"2.0","id":7,"result":[')
        k = 0
        while size < target:
            c = chunks[k % 3]
            f.write(("," if k else "") + c)
            size += len(c.encode("utf-8")) + 1
            k += 1
        f.write("]}")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    r = random.Random(20261217)
    write(os.path.join(out, "twitter.json"), twitter(r, 380), pretty=True)
    write(os.path.join(out, "citm_catalog.json"), citm(r, 1300), pretty=True)
    write(os.path.join(out, "canada.json"), canada(r, 90))
    big(os.path.join(out, "big_10mb.json"), 10 * 1000 * 1000, r)
    big(os.path.join(out, "big_100mb.json"), 100 * 1000 * 1000, r)
    # made last, so that the documents above stay as they were
    big(os.path.join(out, "big_1mb.json"), 1000 * 1000, r)


if __name__ == "__main__":
    main()
