{
	"patcher": {
		"fileversion": 1,
		"appversion": {
			"major": 8,
			"minor": 5,
			"revision": 0,
			"architecture": "x64",
			"modernui": 1
		},
		"classnamespace": "box",
		"rect": [
			50.0,
			80.0,
			940.0,
			600.0
		],
		"bglocked": 0,
		"openinpresentation": 0,
		"default_fontsize": 12.0,
		"default_fontface": 0,
		"default_fontname": "Arial",
		"gridonopen": 1,
		"gridsize": [
			15.0,
			15.0
		],
		"gridsnaponopen": 1,
		"objectsnaponopen": 1,
		"statusbarvisible": 2,
		"toolbarvisible": 1,
		"boxanimatetime": 200,
		"description": "",
		"digest": "",
		"tags": "",
		"boxes": [
			{
				"box": {
					"maxclass": "comment",
					"text": "A small drum skin - velk3D",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						25.0,
						10.0,
						400,
						22.0
					],
					"id": "obj-1"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "A net of 4 x 4 masses, its corners pinned, joined by springs under tension. Every 20 ms the model takes one step, and the heights (Z) of its 16 masses, row by row, are shown in the multislider. Strike it.",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						25.0,
						36.0,
						880,
						37.0
					],
					"linecount": 2,
					"id": "obj-2"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "loadbang",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						"bang"
					],
					"patching_rect": [
						25.0,
						79.0,
						72.0,
						22.0
					],
					"id": "obj-3"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "reset, mass pin 0 1 0 0 0, mass net 1 1 1 0 0, mass net 1 1 2 0 0, mass pin 0 1 3 0 0, mass net 1 1 0 1 0, mass net 1 1 1 1 0, mass net 1 1 2 1 0, mass net 1 1 3 1 0, mass net 1 1 0 2 0, mass net 1 1 1 2 0, mass net 1 1 2 2 0, mass net 1 1 3 2 0, mass pin 0 1 0 3 0, mass net 1 1 1 3 0, mass net 1 1 2 3 0, mass pin 0 1 3 3 0, link h 0 1 0.3 0.01, link v 0 4 0.3 0.01, link h 1 2 0.3 0.01, link v 1 5 0.3 0.01, link h 2 3 0.3 0.01, link v 2 6 0.3 0.01, link v 3 7 0.3 0.01, link h 4 5 0.3 0.01, link v 4 8 0.3 0.01, link h 5 6 0.3 0.01, link v 5 9 0.3 0.01, link h 6 7 0.3 0.01, link v 6 10 0.3 0.01, link v 7 11 0.3 0.01, link h 8 9 0.3 0.01, link v 8 12 0.3 0.01, link h 9 10 0.3 0.01, link v 9 13 0.3 0.01, link h 10 11 0.3 0.01, link v 10 14 0.3 0.01, link v 11 15 0.3 0.01, link h 12 13 0.3 0.01, link h 13 14 0.3 0.01, link h 14 15 0.3 0.01, setL h 0.8, setL v 0.8",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						25.0,
						109.0,
						880,
						112.0
					],
					"linecount": 7,
					"varname": "velk3D-build",
					"id": "obj-4"
				}
			},
			{
				"box": {
					"maxclass": "toggle",
					"numinlets": 1,
					"numoutlets": 1,
					"outlettype": [
						"int"
					],
					"parameter_enable": 0,
					"patching_rect": [
						25.0,
						235.0,
						24.0,
						24.0
					],
					"id": "obj-5"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "<= run",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						55.0,
						237.0,
						60,
						22.0
					],
					"id": "obj-6"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "metro 20",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						"bang"
					],
					"patching_rect": [
						25.0,
						267.0,
						72.0,
						22.0
					],
					"id": "obj-7"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "t b b",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"bang",
						"bang"
					],
					"patching_rect": [
						25.0,
						297.0,
						51.0,
						22.0
					],
					"id": "obj-8"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "massesPosZL",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						25.0,
						333.0,
						93.0,
						22.0
					],
					"id": "obj-9"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "bang",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						155.0,
						333.0,
						44.0,
						22.0
					],
					"id": "obj-10"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "forceZ 5 1, forceZ 6 0.5",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						245.0,
						235.0,
						184.0,
						22.0
					],
					"id": "obj-11"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "<= strike",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						439.0,
						235.0,
						150,
						22.0
					],
					"id": "obj-12"
				}
			},
			{
				"box": {
					"maxclass": "message",
					"text": "forceZ net -0.2",
					"numinlets": 2,
					"numoutlets": 1,
					"outlettype": [
						""
					],
					"patching_rect": [
						245.0,
						267.0,
						121.0,
						22.0
					],
					"id": "obj-13"
				}
			},
			{
				"box": {
					"maxclass": "comment",
					"text": "<= push it all down",
					"numinlets": 1,
					"numoutlets": 0,
					"patching_rect": [
						376.0,
						267.0,
						150,
						22.0
					],
					"id": "obj-14"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "velk3D",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"patching_rect": [
						11.0,
						375.0,
						58.0,
						22.0
					],
					"varname": "velk3D-object",
					"id": "obj-15"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "route massesPosZL",
					"numinlets": 2,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"patching_rect": [
						11.0,
						411.0,
						135.0,
						22.0
					],
					"id": "obj-16"
				}
			},
			{
				"box": {
					"maxclass": "multislider",
					"numinlets": 1,
					"numoutlets": 2,
					"outlettype": [
						"",
						""
					],
					"parameter_enable": 0,
					"patching_rect": [
						11.0,
						447.0,
						282.0,
						133.0
					],
					"setminmax": [
						-0.5,
						0.5
					],
					"size": 16,
					"id": "obj-17"
				}
			}
		],
		"lines": [
			{
				"patchline": {
					"source": [
						"obj-3",
						0
					],
					"destination": [
						"obj-4",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-5",
						0
					],
					"destination": [
						"obj-7",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-7",
						0
					],
					"destination": [
						"obj-8",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-8",
						0
					],
					"destination": [
						"obj-9",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-8",
						1
					],
					"destination": [
						"obj-10",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-4",
						0
					],
					"destination": [
						"obj-15",
						0
					],
					"midpoints": [
						29.0,
						225.0,
						15.0,
						225.0,
						15.0,
						369.0,
						15.0,
						369.0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-9",
						0
					],
					"destination": [
						"obj-15",
						0
					],
					"midpoints": [
						29.0,
						359.0,
						15.0,
						359.0,
						15.0,
						369.0,
						15.0,
						369.0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-10",
						0
					],
					"destination": [
						"obj-15",
						0
					],
					"midpoints": [
						159.0,
						359.0,
						145.0,
						359.0,
						145.0,
						369.0,
						15.0,
						369.0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-11",
						0
					],
					"destination": [
						"obj-15",
						0
					],
					"midpoints": [
						249.0,
						261.0,
						235.0,
						261.0,
						235.0,
						369.0,
						15.0,
						369.0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-13",
						0
					],
					"destination": [
						"obj-15",
						0
					],
					"midpoints": [
						249.0,
						293.0,
						235.0,
						293.0,
						235.0,
						369.0,
						15.0,
						369.0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-15",
						0
					],
					"destination": [
						"obj-16",
						0
					]
				}
			},
			{
				"patchline": {
					"source": [
						"obj-16",
						0
					],
					"destination": [
						"obj-17",
						0
					]
				}
			}
		]
	}
}
