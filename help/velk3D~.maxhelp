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
					"maxclass": "newobj",
					"text": "p basic",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "velk3D~ - point masses joined by spring-damper links, stepped once per audio sample, in 3-D",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										880,
										22.0
									],
									"id": "obj-1"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "1) built when the help opens: 6 masses (Id string) 0.1 apart between two fixed ones (Id end), joined by links of K 0.00496 (Id spring); signal outlet 1 taps the speed of mass 2 along X, outlet 2 that of mass 5, and inlet 1 drives a force on mass 1:",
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
										77.0,
										72.0,
										22.0
									],
									"id": "obj-3"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0 0, mass string 1 1 0.1 0 0, mass string 1 1 0.2 0 0, mass string 1 1 0.3 0 0, mass string 1 1 0.4 0 0, mass string 1 1 0.5 0 0, mass string 1 1 0.6 0 0, mass end 0 1 0.7 0 0, link spring 0 1 0.00496 0.0001, link spring 1 2 0.00496 0.0001, link spring 2 3 0.00496 0.0001, link spring 3 4 0.00496 0.0001, link spring 4 5 0.00496 0.0001, link spring 5 6 0.00496 0.0001, link spring 6 7 0.00496 0.0001, tap 1 massesSpeeds 2, tap 2 massesSpeeds 5, drive 1 massesForces 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										105.0,
										880,
										67.0
									],
									"linecount": 4,
									"varname": "basic-build",
									"id": "obj-4"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "3) tune, time, ask (answers in the Max window):",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										186.0,
										430,
										22.0
									],
									"id": "obj-5"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setK spring 0.01984",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										480.0,
										212.0,
										149.0,
										22.0
									],
									"id": "obj-6"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setK spring 0.00496",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										700.0,
										212.0,
										149.0,
										22.0
									],
									"id": "obj-7"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "stepsPerSample 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										480.0,
										240.0,
										128.0,
										22.0
									],
									"id": "obj-8"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "stepsPerSample 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										700.0,
										240.0,
										128.0,
										22.0
									],
									"id": "obj-9"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setD spring 0.002",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										480.0,
										268.0,
										135.0,
										22.0
									],
									"id": "obj-10"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setD spring 0.0001",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										700.0,
										268.0,
										142.0,
										22.0
									],
									"id": "obj-11"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "bindingsL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										480.0,
										296.0,
										79.0,
										22.0
									],
									"id": "obj-12"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "get massesSpeeds 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										700.0,
										296.0,
										142.0,
										22.0
									],
									"id": "obj-13"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "untap 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										480.0,
										324.0,
										65.0,
										22.0
									],
									"id": "obj-14"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "tap 2 massesSpeeds 3",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										700.0,
										324.0,
										156.0,
										22.0
									],
									"id": "obj-15"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "drive 1 massesForces 6",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										480.0,
										352.0,
										170.0,
										22.0
									],
									"id": "obj-16"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The pitch: a mass M on a spring K to a fixed point rings at w radians a sample where cos(w) = 1 - K/(2M) (f = w sr / 2pi at the sample rate sr). A string of n masses between fixed ends has its modes at cos(w_k) = 1 - (2K/M) sin^2(k pi / (2(n + 1))). This one, n = 6, K 0.00496, M 1: 220.0 Hz at 44.1 kHz, 239.5 Hz at 48 kHz; four times K, twice that.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										186.0,
										430,
										97.0
									],
									"linecount": 6,
									"varname": "basic-pitch",
									"id": "obj-17"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "2) sound on (a low volume, below), then strike mass 1: a force of 3e-05 that falls to 0 in 1 ms:",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										293.0,
										430,
										37.0
									],
									"linecount": 2,
									"id": "obj-18"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "3e-05, 0 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										336.0,
										86.0,
										22.0
									],
									"varname": "basic-strike",
									"id": "obj-19"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "line~",
									"numinlets": 2,
									"numoutlets": 2,
									"outlettype": [
										"signal",
										"bang"
									],
									"patching_rect": [
										25.0,
										372.0,
										51.0,
										22.0
									],
									"id": "obj-20"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "velk3D~ 1 2",
									"numinlets": 1,
									"numoutlets": 4,
									"outlettype": [
										"signal",
										"signal",
										"",
										""
									],
									"patching_rect": [
										25.0,
										408.0,
										93.0,
										22.0
									],
									"varname": "basic-object",
									"id": "obj-21"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= signal 1, bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										128.0,
										408.0,
										230,
										22.0
									],
									"id": "obj-22"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "*~ 100",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										25.0,
										448.0,
										58.0,
										22.0
									],
									"id": "obj-23"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "clip~ -0.5 0.5",
									"numinlets": 3,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										25.0,
										484.0,
										114.0,
										22.0
									],
									"id": "obj-24"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "*~ 100",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										115.0,
										448.0,
										58.0,
										22.0
									],
									"id": "obj-25"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "clip~ -0.5 0.5",
									"numinlets": 3,
									"numoutlets": 1,
									"outlettype": [
										"signal"
									],
									"patching_rect": [
										155.0,
										484.0,
										114.0,
										22.0
									],
									"id": "obj-26"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "dac~",
									"numinlets": 2,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										25.0,
										520.0,
										44.0,
										22.0
									],
									"id": "obj-27"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "startwindow",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										305.0,
										484.0,
										93.0,
										22.0
									],
									"id": "obj-28"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "stop",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										415.0,
										484.0,
										44.0,
										22.0
									],
									"id": "obj-29"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= startwindow: the sound on, in this window",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										85.0,
										520.0,
										300,
										37.0
									],
									"linecount": 2,
									"id": "obj-30"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										480.0,
										448.0,
										142.0,
										22.0
									],
									"id": "obj-31"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										650.0,
										448.0,
										163.0,
										22.0
									],
									"id": "obj-32"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Outlets: the two taps (signals), then infos on masses and control, printed in the Max window.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										484.0,
										430,
										37.0
									],
									"linecount": 2,
									"id": "obj-33"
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
										"obj-19",
										0
									],
									"destination": [
										"obj-20",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-20",
										0
									],
									"destination": [
										"obj-21",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-21",
										0
									],
									"destination": [
										"obj-23",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-23",
										0
									],
									"destination": [
										"obj-24",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-21",
										1
									],
									"destination": [
										"obj-25",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-25",
										0
									],
									"destination": [
										"obj-26",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-24",
										0
									],
									"destination": [
										"obj-27",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-26",
										0
									],
									"destination": [
										"obj-27",
										1
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-28",
										0
									],
									"destination": [
										"obj-27",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-29",
										0
									],
									"destination": [
										"obj-27",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-21",
										2
									],
									"destination": [
										"obj-31",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-21",
										3
									],
									"destination": [
										"obj-32",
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
										"obj-21",
										0
									],
									"midpoints": [
										29.0,
										176.0,
										15.0,
										176.0,
										15.0,
										402.0,
										29.0,
										402.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-6",
										0
									],
									"destination": [
										"obj-21",
										0
									],
									"midpoints": [
										484.0,
										238.0,
										470.0,
										238.0,
										470.0,
										402.0,
										29.0,
										402.0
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
										"obj-21",
										0
									],
									"midpoints": [
										484.0,
										266.0,
										470.0,
										266.0,
										470.0,
										402.0,
										29.0,
										402.0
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
										"obj-21",
										0
									],
									"midpoints": [
										484.0,
										294.0,
										470.0,
										294.0,
										470.0,
										402.0,
										29.0,
										402.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-12",
										0
									],
									"destination": [
										"obj-21",
										0
									],
									"midpoints": [
										484.0,
										322.0,
										470.0,
										322.0,
										470.0,
										402.0,
										29.0,
										402.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-14",
										0
									],
									"destination": [
										"obj-21",
										0
									],
									"midpoints": [
										484.0,
										350.0,
										470.0,
										350.0,
										470.0,
										402.0,
										29.0,
										402.0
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
										"obj-21",
										0
									],
									"midpoints": [
										484.0,
										378.0,
										470.0,
										378.0,
										470.0,
										402.0,
										29.0,
										402.0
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
										"obj-21",
										0
									],
									"midpoints": [
										704.0,
										238.0,
										690.0,
										238.0,
										690.0,
										402.0,
										29.0,
										402.0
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
										"obj-21",
										0
									],
									"midpoints": [
										704.0,
										266.0,
										690.0,
										266.0,
										690.0,
										402.0,
										29.0,
										402.0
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
										"obj-21",
										0
									],
									"midpoints": [
										704.0,
										294.0,
										690.0,
										294.0,
										690.0,
										402.0,
										29.0,
										402.0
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
										"obj-21",
										0
									],
									"midpoints": [
										704.0,
										322.0,
										690.0,
										322.0,
										690.0,
										402.0,
										29.0,
										402.0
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
										"obj-21",
										0
									],
									"midpoints": [
										704.0,
										350.0,
										690.0,
										350.0,
										690.0,
										402.0,
										29.0,
										402.0
									]
								}
							}
						]
					},
					"patching_rect": [
						15.0,
						10.0,
						65.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "basic-tab",
					"id": "obj-223"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p signals",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Signal inlets and outlets",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-34"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-35"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0 0, mass string 1 1 1 0 0, mass string 1 1 2 0 0, mass string 1 1 3 0 0, mass end 0 1 4 0 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "signals-build",
									"id": "obj-36"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "tap 1 massesPos 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										135.0,
										22.0
									],
									"id": "obj-37"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "tap outlet key No/Id [axis] - Signal outlet outlet (from 1) carries, after each step, what get answers for the key: massesPos, massesSpeeds or massesForces along the axis (from 1, X when left out), or linksLenghts (no axis). An Id carries the float sum over its members, in the order of their numbers, like a pickup along a string.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										126.0,
										715.0,
										67.0
									],
									"linecount": 4,
									"id": "obj-38"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "untap 3",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										199.0,
										65.0,
										22.0
									],
									"id": "obj-39"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "untap outlet - The outlet carries 0.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										199.0,
										715.0,
										22.0
									],
									"id": "obj-40"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "drive 1 massesForces 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										227.0,
										170.0,
										22.0
									],
									"id": "obj-41"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "drive inlet key No/Id [axis] - Before each step, the inlet's sample places the masses on the axis (massesPos, as posX does, never outside the limits) or is added to their force for that step (massesForces, exactly what forceX sets).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										227.0,
										715.0,
										52.0
									],
									"linecount": 3,
									"id": "obj-42"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "undrive 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										285.0,
										79.0,
										22.0
									],
									"id": "obj-43"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "undrive inlet - The inlet acts on nothing.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										285.0,
										715.0,
										22.0
									],
									"id": "obj-44"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "stepsPerSample 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										313.0,
										128.0,
										22.0
									],
									"id": "obj-45"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "stepsPerSample n - Steps each sample takes: 1 by default, at most 64 (more is taken as 64). The drives act before every step, the taps read after the last: a faster time scale, or a stiff model.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										313.0,
										715.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-46"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "bindingsL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										356.0,
										79.0,
										22.0
									],
									"id": "obj-47"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "bindingsL - Every bound tap in outlet order, then every drive, on the control outlet as tap outlet key No/Id axis and drive inlet key No/Id axis: sent back, they bind again. A deleted item unbinds what names it by number (Signal outlet k unbound, once); an Id keeps its binding, reset keeps them all.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										356.0,
										715.0,
										52.0
									],
									"linecount": 3,
									"id": "obj-48"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "More keys, Ids and axes, for [velk3D~ 2 3]:",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										418.0,
										430,
										22.0
									],
									"id": "obj-49"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "tap 2 massesSpeeds string",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										444.0,
										191.0,
										22.0
									],
									"id": "obj-50"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "tap 3 linksLenghts spring",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										230.0,
										444.0,
										191.0,
										22.0
									],
									"id": "obj-51"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "drive 2 massesPos 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										435.0,
										444.0,
										149.0,
										22.0
									],
									"id": "obj-52"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "stepsPerSample 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										598.0,
										444.0,
										128.0,
										22.0
									],
									"id": "obj-53"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "velk3D~ 2 3",
									"numinlets": 2,
									"numoutlets": 5,
									"outlettype": [
										"signal",
										"signal",
										"signal",
										"",
										""
									],
									"patching_rect": [
										11.0,
										486.0,
										93.0,
										22.0
									],
									"varname": "signals-object",
									"id": "obj-54"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= signal 1, bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										114.0,
										486.0,
										230,
										22.0
									],
									"id": "obj-55"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										526.0,
										142.0,
										22.0
									],
									"id": "obj-56"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										526.0,
										163.0,
										22.0
									],
									"id": "obj-57"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-54",
										3
									],
									"destination": [
										"obj-56",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-54",
										4
									],
									"destination": [
										"obj-57",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-36",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-37",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-39",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										29.0,
										225.0,
										15.0,
										225.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-41",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										29.0,
										253.0,
										15.0,
										253.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-43",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										29.0,
										311.0,
										15.0,
										311.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-45",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										29.0,
										339.0,
										15.0,
										339.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-47",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										29.0,
										382.0,
										15.0,
										382.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-50",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										29.0,
										470.0,
										15.0,
										470.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-51",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										234.0,
										470.0,
										15.0,
										470.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-52",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										439.0,
										470.0,
										15.0,
										470.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-53",
										0
									],
									"destination": [
										"obj-54",
										0
									],
									"midpoints": [
										602.0,
										470.0,
										15.0,
										470.0,
										15.0,
										480.0,
										15.0,
										480.0
									]
								}
							}
						]
					},
					"patching_rect": [
						135.0,
						10.0,
						79.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "signals-tab",
					"id": "obj-224"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p building",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Building and deleting",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-58"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-59"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0 0, mass string 1 1 1 0 0, mass string 1 1 2 0 0, mass string 1 1 3 0 0, mass end 0 1 4 0 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "building-build",
									"id": "obj-60"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "mass extra 1 1 0 0 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										156.0,
										22.0
									],
									"id": "obj-61"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "mass Id mobile M x y z - Makes one mass, fixed when mobile is 0, else mobile (echo: Mass).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										126.0,
										666.0,
										22.0
									],
									"id": "obj-62"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "link extra 1 3 0.1 0.01",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										154.0,
										177.0,
										22.0
									],
									"id": "obj-63"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "link Id No/Id1 No/Id2 K D1 [pow [Lmin [Lmax]]] - Makes a link between two numbered masses (Link), or one for every pair taken from two Ids (iLink).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										154.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-64"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "iLink cross end string 0.01 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										197.0,
										219.0,
										22.0
									],
									"id": "obj-65"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "iLink Id Id1 Id2 K D1 [pow [Lmin [Lmax]]] - Makes one link for every pair of masses of Id1 and Id2 (iLink).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										197.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-66"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "tLink along 0 2 0.1 0 1 0 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										240.0,
										205.0,
										22.0
									],
									"id": "obj-67"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "tLink Id No/Id1 No/Id2 K D1 xa ya za [pow [Lmin [Lmax]]] - Makes a tangential link, measuring and acting along the given direction only (tLink, or iLink for Ids).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										240.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-68"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "nLink across 1 3 0.1 0 1 0 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										283.0,
										212.0,
										22.0
									],
									"id": "obj-69"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "nLink Id No/Id1 No/Id2 K D1 xa ya za [pow [Lmin [Lmax]]] - Makes a normal link, acting across the given normal (nLink).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										283.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-70"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "deleteLink 3",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										326.0,
										100.0,
										22.0
									],
									"id": "obj-71"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "deleteLink nr - Deletes a link by number: Link deleted and its description on the right outlet, then the link goes.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										326.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-72"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "deleteMass 4",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										369.0,
										100.0,
										22.0
									],
									"id": "obj-73"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "deleteMass nr - Deletes a mass by number: Link deleted for every attached link, then Mass deleted and its description.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										254.0,
										369.0,
										666.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-74"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "velk3D~",
									"numinlets": 1,
									"numoutlets": 3,
									"outlettype": [
										"signal",
										"",
										""
									],
									"patching_rect": [
										11.0,
										426.0,
										65.0,
										22.0
									],
									"varname": "building-object",
									"id": "obj-75"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= signal 1, bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										86.0,
										426.0,
										230,
										22.0
									],
									"id": "obj-76"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										466.0,
										142.0,
										22.0
									],
									"id": "obj-77"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										466.0,
										163.0,
										22.0
									],
									"id": "obj-78"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-75",
										1
									],
									"destination": [
										"obj-77",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-75",
										2
									],
									"destination": [
										"obj-78",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-60",
										0
									],
									"destination": [
										"obj-75",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-61",
										0
									],
									"destination": [
										"obj-75",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-63",
										0
									],
									"destination": [
										"obj-75",
										0
									],
									"midpoints": [
										29.0,
										180.0,
										15.0,
										180.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-65",
										0
									],
									"destination": [
										"obj-75",
										0
									],
									"midpoints": [
										29.0,
										223.0,
										15.0,
										223.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-67",
										0
									],
									"destination": [
										"obj-75",
										0
									],
									"midpoints": [
										29.0,
										266.0,
										15.0,
										266.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-69",
										0
									],
									"destination": [
										"obj-75",
										0
									],
									"midpoints": [
										29.0,
										309.0,
										15.0,
										309.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-71",
										0
									],
									"destination": [
										"obj-75",
										0
									],
									"midpoints": [
										29.0,
										352.0,
										15.0,
										352.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-73",
										0
									],
									"destination": [
										"obj-75",
										0
									],
									"midpoints": [
										29.0,
										395.0,
										15.0,
										395.0,
										15.0,
										420.0,
										15.0,
										420.0
									]
								}
							}
						]
					},
					"patching_rect": [
						255.0,
						10.0,
						86.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "building-tab",
					"id": "obj-225"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p driving",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Driving masses",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-79"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-80"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0 0, mass string 1 1 1 0 0, mass string 1 1 2 0 0, mass string 1 1 3 0 0, mass end 0 1 4 0 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "driving-build",
									"id": "obj-81"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "forceX 2 0.1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										100.0,
										22.0
									],
									"id": "obj-82"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "forceX No/Id value - Sets the X force for the next step only (it overwrites).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										126.0,
										729.0,
										22.0
									],
									"id": "obj-83"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "forceY 2 0.2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										154.0,
										100.0,
										22.0
									],
									"id": "obj-84"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "forceY No/Id value - The same along Y.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										154.0,
										729.0,
										22.0
									],
									"id": "obj-85"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "forceZ 2 0.2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										182.0,
										100.0,
										22.0
									],
									"id": "obj-86"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "forceZ No/Id value - The same along Z.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										182.0,
										729.0,
										22.0
									],
									"id": "obj-87"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "forceN 1 string 0.05",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										210.0,
										156.0,
										22.0
									],
									"id": "obj-88"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "forceN axis No/Id value - The same, with an axis number (1 = X).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										210.0,
										729.0,
										22.0
									],
									"id": "obj-89"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "posX 2 2.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										238.0,
										86.0,
										22.0
									],
									"id": "obj-90"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "posX No/Id value - Places the masses on X, at rest along it (within the limits).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										238.0,
										729.0,
										22.0
									],
									"id": "obj-91"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "posY 2 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										266.0,
										86.0,
										22.0
									],
									"id": "obj-92"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "posY No/Id value - The same on Y.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										266.0,
										729.0,
										22.0
									],
									"id": "obj-93"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "posZ 2 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										294.0,
										86.0,
										22.0
									],
									"id": "obj-94"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "posZ No/Id value - The same on Z.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										294.0,
										729.0,
										22.0
									],
									"id": "obj-95"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "posN 1 2 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										322.0,
										86.0,
										22.0
									],
									"id": "obj-96"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "posN axis No/Id value - The same, with an axis number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										322.0,
										729.0,
										22.0
									],
									"id": "obj-97"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setFixed 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										350.0,
										86.0,
										22.0
									],
									"id": "obj-98"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setFixed No/Id - Pins the masses.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										350.0,
										729.0,
										22.0
									],
									"id": "obj-99"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setMobile 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										378.0,
										93.0,
										22.0
									],
									"id": "obj-100"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setMobile No/Id - Frees them.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										378.0,
										729.0,
										22.0
									],
									"id": "obj-101"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setMassId 2 middle",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										406.0,
										142.0,
										22.0
									],
									"id": "obj-102"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setMassId No/Id NewId - Moves the masses to another Id.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										406.0,
										729.0,
										22.0
									],
									"id": "obj-103"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "grabMass 2 0.8 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										434.0,
										128.0,
										22.0
									],
									"id": "obj-104"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "grabMass X Y click - Drags with a pointer: click 1 takes the mass nearest to (X, Y) and keeps moving it there, any other click lets go.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										191.0,
										434.0,
										729.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-105"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "velk3D~",
									"numinlets": 1,
									"numoutlets": 3,
									"outlettype": [
										"signal",
										"",
										""
									],
									"patching_rect": [
										11.0,
										491.0,
										65.0,
										22.0
									],
									"varname": "driving-object",
									"id": "obj-106"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= signal 1, bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										86.0,
										491.0,
										230,
										22.0
									],
									"id": "obj-107"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										531.0,
										142.0,
										22.0
									],
									"id": "obj-108"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										531.0,
										163.0,
										22.0
									],
									"id": "obj-109"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-106",
										1
									],
									"destination": [
										"obj-108",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-106",
										2
									],
									"destination": [
										"obj-109",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-81",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-82",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-84",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										180.0,
										15.0,
										180.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-86",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										208.0,
										15.0,
										208.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-88",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										236.0,
										15.0,
										236.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-90",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										264.0,
										15.0,
										264.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-92",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										292.0,
										15.0,
										292.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-94",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										320.0,
										15.0,
										320.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-96",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										348.0,
										15.0,
										348.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-98",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										376.0,
										15.0,
										376.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-100",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										404.0,
										15.0,
										404.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-102",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										432.0,
										15.0,
										432.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-104",
										0
									],
									"destination": [
										"obj-106",
										0
									],
									"midpoints": [
										29.0,
										460.0,
										15.0,
										460.0,
										15.0,
										485.0,
										15.0,
										485.0
									]
								}
							}
						]
					},
					"patching_rect": [
						375.0,
						10.0,
						79.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "driving-tab",
					"id": "obj-226"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p limits",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Limits of the space",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-110"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-111"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0 0, mass string 1 1 1 0 0, mass string 1 1 2 0 0, mass string 1 1 3 0 0, mass end 0 1 4 0 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "limits-build",
									"id": "obj-112"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Xmin -10",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										72.0,
										22.0
									],
									"id": "obj-113"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Xmin value - Sets the lower bound of X (default -1e+10), from the next step on; kept through reset.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										126.0,
										765.0,
										22.0
									],
									"id": "obj-114"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Xmax 10",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										154.0,
										65.0,
										22.0
									],
									"id": "obj-115"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Xmax value - Sets the upper bound of X (default 1e+10).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										154.0,
										765.0,
										22.0
									],
									"id": "obj-116"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Ymin -1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										182.0,
										65.0,
										22.0
									],
									"id": "obj-117"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Ymin value - Sets the lower bound of Y.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										182.0,
										765.0,
										22.0
									],
									"id": "obj-118"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Ymax 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										210.0,
										58.0,
										22.0
									],
									"id": "obj-119"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Ymax value - Sets the upper bound of Y.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										210.0,
										765.0,
										22.0
									],
									"id": "obj-120"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Zmin -1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										238.0,
										65.0,
										22.0
									],
									"id": "obj-121"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Zmin value - Sets the lower bound of Z.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										238.0,
										765.0,
										22.0
									],
									"id": "obj-122"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Zmax 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										266.0,
										58.0,
										22.0
									],
									"id": "obj-123"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Zmax value - Sets the upper bound of Z.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										266.0,
										765.0,
										22.0
									],
									"id": "obj-124"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Nmin 1 -10",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										294.0,
										86.0,
										22.0
									],
									"id": "obj-125"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Nmin axis value - Sets a lower bound, with an axis number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										294.0,
										765.0,
										22.0
									],
									"id": "obj-126"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "Nmax 1 10",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										322.0,
										79.0,
										22.0
									],
									"id": "obj-127"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Nmax axis value - Sets an upper bound, with an axis number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										322.0,
										765.0,
										22.0
									],
									"id": "obj-128"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "velk3D~",
									"numinlets": 1,
									"numoutlets": 3,
									"outlettype": [
										"signal",
										"",
										""
									],
									"patching_rect": [
										11.0,
										364.0,
										65.0,
										22.0
									],
									"varname": "limits-object",
									"id": "obj-129"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= signal 1, bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										86.0,
										364.0,
										230,
										22.0
									],
									"id": "obj-130"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										404.0,
										142.0,
										22.0
									],
									"id": "obj-131"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										404.0,
										163.0,
										22.0
									],
									"id": "obj-132"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-129",
										1
									],
									"destination": [
										"obj-131",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-129",
										2
									],
									"destination": [
										"obj-132",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-112",
										0
									],
									"destination": [
										"obj-129",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										358.0,
										15.0,
										358.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-113",
										0
									],
									"destination": [
										"obj-129",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										358.0,
										15.0,
										358.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-115",
										0
									],
									"destination": [
										"obj-129",
										0
									],
									"midpoints": [
										29.0,
										180.0,
										15.0,
										180.0,
										15.0,
										358.0,
										15.0,
										358.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-117",
										0
									],
									"destination": [
										"obj-129",
										0
									],
									"midpoints": [
										29.0,
										208.0,
										15.0,
										208.0,
										15.0,
										358.0,
										15.0,
										358.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-119",
										0
									],
									"destination": [
										"obj-129",
										0
									],
									"midpoints": [
										29.0,
										236.0,
										15.0,
										236.0,
										15.0,
										358.0,
										15.0,
										358.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-121",
										0
									],
									"destination": [
										"obj-129",
										0
									],
									"midpoints": [
										29.0,
										264.0,
										15.0,
										264.0,
										15.0,
										358.0,
										15.0,
										358.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-123",
										0
									],
									"destination": [
										"obj-129",
										0
									],
									"midpoints": [
										29.0,
										292.0,
										15.0,
										292.0,
										15.0,
										358.0,
										15.0,
										358.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-125",
										0
									],
									"destination": [
										"obj-129",
										0
									],
									"midpoints": [
										29.0,
										320.0,
										15.0,
										320.0,
										15.0,
										358.0,
										15.0,
										358.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-127",
										0
									],
									"destination": [
										"obj-129",
										0
									],
									"midpoints": [
										29.0,
										348.0,
										15.0,
										348.0,
										15.0,
										358.0,
										15.0,
										358.0
									]
								}
							}
						]
					},
					"patching_rect": [
						495.0,
						10.0,
						72.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "limits-tab",
					"id": "obj-227"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p tuning",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Tuning links",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-133"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-134"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0 0, mass string 1 1 1 0 0, mass string 1 1 2 0 0, mass string 1 1 3 0 0, mass end 0 1 4 0 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "tuning-build",
									"id": "obj-135"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setK spring 0.2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										121.0,
										22.0
									],
									"id": "obj-136"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setK No/Id value - Sets the stiffness K.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										177.0,
										126.0,
										743.0,
										22.0
									],
									"id": "obj-137"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setD spring 0.01",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										154.0,
										128.0,
										22.0
									],
									"id": "obj-138"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setD No/Id value - Sets the length damping D1.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										177.0,
										154.0,
										743.0,
										22.0
									],
									"id": "obj-139"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setD2 spring 0.001",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										182.0,
										142.0,
										22.0
									],
									"id": "obj-140"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setD2 Id value - Sets the speed damping D2 (0 at creation), by Id only.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										177.0,
										182.0,
										743.0,
										22.0
									],
									"id": "obj-141"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										210.0,
										121.0,
										22.0
									],
									"id": "obj-142"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setL No/Id value - Sets the rest length L.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										177.0,
										210.0,
										743.0,
										22.0
									],
									"id": "obj-143"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "setLinkId 0 left",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										238.0,
										128.0,
										22.0
									],
									"id": "obj-144"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "setLinkId No/Id NewId - Moves the links to another Id.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										177.0,
										238.0,
										743.0,
										22.0
									],
									"id": "obj-145"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "velk3D~",
									"numinlets": 1,
									"numoutlets": 3,
									"outlettype": [
										"signal",
										"",
										""
									],
									"patching_rect": [
										11.0,
										280.0,
										65.0,
										22.0
									],
									"varname": "tuning-object",
									"id": "obj-146"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= signal 1, bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										86.0,
										280.0,
										230,
										22.0
									],
									"id": "obj-147"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										320.0,
										142.0,
										22.0
									],
									"id": "obj-148"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										320.0,
										163.0,
										22.0
									],
									"id": "obj-149"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-146",
										1
									],
									"destination": [
										"obj-148",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-146",
										2
									],
									"destination": [
										"obj-149",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-135",
										0
									],
									"destination": [
										"obj-146",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-136",
										0
									],
									"destination": [
										"obj-146",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-138",
										0
									],
									"destination": [
										"obj-146",
										0
									],
									"midpoints": [
										29.0,
										180.0,
										15.0,
										180.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-140",
										0
									],
									"destination": [
										"obj-146",
										0
									],
									"midpoints": [
										29.0,
										208.0,
										15.0,
										208.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-142",
										0
									],
									"destination": [
										"obj-146",
										0
									],
									"midpoints": [
										29.0,
										236.0,
										15.0,
										236.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-144",
										0
									],
									"destination": [
										"obj-146",
										0
									],
									"midpoints": [
										29.0,
										264.0,
										15.0,
										264.0,
										15.0,
										274.0,
										15.0,
										274.0
									]
								}
							}
						]
					},
					"patching_rect": [
						615.0,
						10.0,
						72.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "tuning-tab",
					"id": "obj-228"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p asking",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Asking: get and the list outputs",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-150"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-151"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0 0, mass string 1 1 1 0 0, mass string 1 1 2 0 0, mass string 1 1 3 0 0, mass end 0 1 4 0 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "asking-build",
									"id": "obj-152"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "get massesPos 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										121.0,
										22.0
									],
									"id": "obj-153"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "get key [No/Id ...] - Answers on the left outlet, one message per item: massesPos massesSpeeds massesForces (nr x y z), linksPos (nr and both ends), linksLenghts (nr length); get massesPos 3 answers massesPosNo 3 ..., get massesPos foo massesPosId foo ... The keys massesPosMean massesPosStd (and the same for massesSpeeds, massesForces, linksLenghts) answer once, under their own name.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										126.0,
										764.0,
										67.0
									],
									"linecount": 4,
									"id": "obj-154"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "massesPosL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										199.0,
										86.0,
										22.0
									],
									"id": "obj-155"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesPosL - Sends all positions in one flat list, by mass number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										199.0,
										764.0,
										22.0
									],
									"id": "obj-156"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "massesPosXL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										227.0,
										93.0,
										22.0
									],
									"id": "obj-157"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesPosXL - Sends X of every mass.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										227.0,
										764.0,
										22.0
									],
									"id": "obj-158"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "massesPosYL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										255.0,
										93.0,
										22.0
									],
									"id": "obj-159"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesPosYL - Sends Y of every mass.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										255.0,
										764.0,
										22.0
									],
									"id": "obj-160"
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
										283.0,
										93.0,
										22.0
									],
									"id": "obj-161"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesPosZL - Sends Z of every mass.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										283.0,
										764.0,
										22.0
									],
									"id": "obj-162"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "massesForcesL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										311.0,
										107.0,
										22.0
									],
									"id": "obj-163"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesForcesL - Sends the force applied by the last step, 3 values a mass. The list outputs refuse once a mass has been deleted, until reset; in Max, a list of more than 32767 numbers is refused too (use get, or the lists of one axis).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										311.0,
										764.0,
										52.0
									],
									"linecount": 3,
									"id": "obj-164"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "massesSpeedsL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										369.0,
										107.0,
										22.0
									],
									"id": "obj-165"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "massesSpeedsL - Sends the speed of every mass, 3 values a mass.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										369.0,
										764.0,
										22.0
									],
									"id": "obj-166"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "linksPosL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										397.0,
										79.0,
										22.0
									],
									"id": "obj-167"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "linksPosL - Sends both ends of every link, by link number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										397.0,
										764.0,
										22.0
									],
									"id": "obj-168"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "linksLenghtsL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										425.0,
										107.0,
										22.0
									],
									"id": "obj-169"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "linksLenghtsL - Sends the length of every link, by link number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										156.0,
										425.0,
										764.0,
										22.0
									],
									"id": "obj-170"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "velk3D~",
									"numinlets": 1,
									"numoutlets": 3,
									"outlettype": [
										"signal",
										"",
										""
									],
									"patching_rect": [
										11.0,
										467.0,
										65.0,
										22.0
									],
									"varname": "asking-object",
									"id": "obj-171"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= signal 1, bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										86.0,
										467.0,
										230,
										22.0
									],
									"id": "obj-172"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										507.0,
										142.0,
										22.0
									],
									"id": "obj-173"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										507.0,
										163.0,
										22.0
									],
									"id": "obj-174"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-171",
										1
									],
									"destination": [
										"obj-173",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-171",
										2
									],
									"destination": [
										"obj-174",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-152",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										461.0,
										15.0,
										461.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-153",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										461.0,
										15.0,
										461.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-155",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										225.0,
										15.0,
										225.0,
										15.0,
										461.0,
										15.0,
										461.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-157",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										253.0,
										15.0,
										253.0,
										15.0,
										461.0,
										15.0,
										461.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-159",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										281.0,
										15.0,
										281.0,
										15.0,
										461.0,
										15.0,
										461.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-161",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										309.0,
										15.0,
										309.0,
										15.0,
										461.0,
										15.0,
										461.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-163",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										337.0,
										15.0,
										337.0,
										15.0,
										461.0,
										15.0,
										461.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-165",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										395.0,
										15.0,
										395.0,
										15.0,
										461.0,
										15.0,
										461.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-167",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										423.0,
										15.0,
										423.0,
										15.0,
										461.0,
										15.0,
										461.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-169",
										0
									],
									"destination": [
										"obj-171",
										0
									],
									"midpoints": [
										29.0,
										451.0,
										15.0,
										451.0,
										15.0,
										461.0,
										15.0,
										461.0
									]
								}
							}
						]
					},
					"patching_rect": [
						15.0,
						40.0,
						72.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "asking-tab",
					"id": "obj-229"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p model",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "The whole model",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-175"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The boxes go to the object of this tab, not to the example of the first tab; click the long box first to build the string there.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-176"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0 0, mass string 1 1 1 0 0, mass string 1 1 2 0 0, mass string 1 1 3 0 0, mass end 0 1 4 0 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "model-build",
									"id": "obj-177"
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
										25.0,
										126.0,
										44.0,
										22.0
									],
									"id": "obj-178"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "bang [any ...] - One simulation step: all links add their forces, then every mass moves. Prints nothing.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										126.0,
										765.0,
										22.0
									],
									"id": "obj-179"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "infosL",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										154.0,
										58.0,
										22.0
									],
									"id": "obj-180"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "infosL - Describes every mass (Mass ...), then every link (Link ...), on the right outlet.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										154.0,
										765.0,
										22.0
									],
									"id": "obj-181"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "save",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										182.0,
										44.0,
										22.0
									],
									"id": "obj-182"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "save - Sends the whole model on the right outlet as restoreLimits, restoreMass, restoreLink and restoreNumbers messages, which rebuild it exactly in an empty object.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										182.0,
										765.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-183"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "restoreLimits Xmin Xmax Ymin Ymax Zmin Zmax - Restores the limits (numbers as sent by save: plain, or x and the two 16-bit halves of the bits).",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										225.0,
										765.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-184"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "restoreMass nr Id mobile M posX posY posZ pos2X pos2Y pos2Z speedX speedY speedZ forceX forceY forceZ lastForceX lastForceY lastForceZ - Restores one mass under its number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										268.0,
										765.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-185"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "restoreLink nr Id kind mass1 mass2 K D1 D2 L prevLength pow Lmin Lmax dir1X dir1Y dir1Z dir2X dir2Y dir2Z - Restores one link under its number.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										311.0,
										765.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-186"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "restoreNumbers nextMassNr nextLinkNr massDeleted - Restores the numbering.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										354.0,
										765.0,
										22.0
									],
									"id": "obj-187"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										382.0,
										51.0,
										22.0
									],
									"id": "obj-188"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "reset - Deletes everything; numbering restarts at 0, the axis limits are kept. Answers Reset on the right outlet.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										382.0,
										765.0,
										37.0
									],
									"linecount": 2,
									"id": "obj-189"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "threads 1",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										425.0,
										79.0,
										22.0
									],
									"id": "obj-190"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "threads n - Sets how many threads step a big model (from about 16k links and masses): 0 automatic (one less than the cores, the default), 1 only Max's own, at most 64. The steps are the same, bit for bit, whatever n; kept through reset, not saved. Answers nothing.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										155.0,
										425.0,
										765.0,
										52.0
									],
									"linecount": 3,
									"id": "obj-191"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "velk3D~",
									"numinlets": 1,
									"numoutlets": 3,
									"outlettype": [
										"signal",
										"",
										""
									],
									"patching_rect": [
										11.0,
										497.0,
										65.0,
										22.0
									],
									"varname": "model-object",
									"id": "obj-192"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= signal 1, bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										86.0,
										497.0,
										230,
										22.0
									],
									"id": "obj-193"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										537.0,
										142.0,
										22.0
									],
									"id": "obj-194"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										537.0,
										163.0,
										22.0
									],
									"id": "obj-195"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-192",
										1
									],
									"destination": [
										"obj-194",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-192",
										2
									],
									"destination": [
										"obj-195",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-177",
										0
									],
									"destination": [
										"obj-192",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-178",
										0
									],
									"destination": [
										"obj-192",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-180",
										0
									],
									"destination": [
										"obj-192",
										0
									],
									"midpoints": [
										29.0,
										180.0,
										15.0,
										180.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-182",
										0
									],
									"destination": [
										"obj-192",
										0
									],
									"midpoints": [
										29.0,
										208.0,
										15.0,
										208.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-188",
										0
									],
									"destination": [
										"obj-192",
										0
									],
									"midpoints": [
										29.0,
										408.0,
										15.0,
										408.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-190",
										0
									],
									"destination": [
										"obj-192",
										0
									],
									"midpoints": [
										29.0,
										451.0,
										15.0,
										451.0,
										15.0,
										491.0,
										15.0,
										491.0
									]
								}
							}
						]
					},
					"patching_rect": [
						135.0,
						40.0,
						65.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "model-tab",
					"id": "obj-230"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p wrong",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "Wrong messages",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-196"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Each one prints a report in the Max window and changes nothing; click the long box first to build the string in the object of this tab.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										25.0,
										34.0,
										880,
										37.0
									],
									"linecount": 2,
									"id": "obj-197"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "reset, mass end 0 1 0 0 0, mass string 1 1 1 0 0, mass string 1 1 2 0 0, mass string 1 1 3 0 0, mass end 0 1 4 0 0, link spring 0 1 0.2 0.01, link spring 1 2 0.2 0.01, link spring 2 3 0.2 0.01, link spring 3 4 0.2 0.01, setL spring 0.5",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										77.0,
										880,
										37.0
									],
									"linecount": 2,
									"varname": "wrong-build",
									"id": "obj-198"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "tap 3 massesSpeeds 2",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										126.0,
										156.0,
										22.0
									],
									"varname": "wrong-1",
									"id": "obj-199"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "velk3D~ - tap : Outlet out of range",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										126.0,
										440,
										22.0
									],
									"varname": "wrong-1-report",
									"id": "obj-200"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "tap 1 massesSpeeds 99",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										156.0,
										163.0,
										22.0
									],
									"varname": "wrong-2",
									"id": "obj-201"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "velk3D~ - tap : Index not found",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										156.0,
										440,
										22.0
									],
									"varname": "wrong-2-report",
									"id": "obj-202"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "drive 1 linksLenghts 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										186.0,
										170.0,
										22.0
									],
									"varname": "wrong-3",
									"id": "obj-203"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "velk3D~ - drive Syntax : Ninlet massesPos/massesForces Id/Nomass (axis)",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										186.0,
										440,
										37.0
									],
									"linecount": 2,
									"varname": "wrong-3-report",
									"id": "obj-204"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "drive 1 massesPos 2 9",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										231.0,
										163.0,
										22.0
									],
									"varname": "wrong-4",
									"id": "obj-205"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "velk3D~ - drive : Axis out of range",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										231.0,
										440,
										22.0
									],
									"varname": "wrong-4-report",
									"id": "obj-206"
								}
							},
							{
								"box": {
									"maxclass": "message",
									"text": "stepsPerSample 0",
									"numinlets": 2,
									"numoutlets": 1,
									"outlettype": [
										""
									],
									"patching_rect": [
										25.0,
										261.0,
										128.0,
										22.0
									],
									"varname": "wrong-5",
									"id": "obj-207"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "velk3D~ - stepsPerSample Syntax : Nsteps",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										205.0,
										261.0,
										440,
										22.0
									],
									"varname": "wrong-5-report",
									"id": "obj-208"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "velk3D~ 1 2",
									"numinlets": 1,
									"numoutlets": 4,
									"outlettype": [
										"signal",
										"signal",
										"",
										""
									],
									"patching_rect": [
										11.0,
										305.0,
										93.0,
										22.0
									],
									"varname": "wrong-object",
									"id": "obj-209"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "<= signal 1, bang, reset, etc.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										114.0,
										305.0,
										230,
										22.0
									],
									"id": "obj-210"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-info",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										11.0,
										345.0,
										142.0,
										22.0
									],
									"id": "obj-211"
								}
							},
							{
								"box": {
									"maxclass": "newobj",
									"text": "print velk3D~-control",
									"numinlets": 1,
									"numoutlets": 0,
									"outlettype": [],
									"patching_rect": [
										201.0,
										345.0,
										163.0,
										22.0
									],
									"id": "obj-212"
								}
							}
						],
						"lines": [
							{
								"patchline": {
									"source": [
										"obj-209",
										2
									],
									"destination": [
										"obj-211",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-209",
										3
									],
									"destination": [
										"obj-212",
										0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-198",
										0
									],
									"destination": [
										"obj-209",
										0
									],
									"midpoints": [
										29.0,
										118.0,
										15.0,
										118.0,
										15.0,
										299.0,
										15.0,
										299.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-199",
										0
									],
									"destination": [
										"obj-209",
										0
									],
									"midpoints": [
										29.0,
										152.0,
										15.0,
										152.0,
										15.0,
										299.0,
										15.0,
										299.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-201",
										0
									],
									"destination": [
										"obj-209",
										0
									],
									"midpoints": [
										29.0,
										182.0,
										15.0,
										182.0,
										15.0,
										299.0,
										15.0,
										299.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-203",
										0
									],
									"destination": [
										"obj-209",
										0
									],
									"midpoints": [
										29.0,
										212.0,
										15.0,
										212.0,
										15.0,
										299.0,
										15.0,
										299.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-205",
										0
									],
									"destination": [
										"obj-209",
										0
									],
									"midpoints": [
										29.0,
										257.0,
										15.0,
										257.0,
										15.0,
										299.0,
										15.0,
										299.0
									]
								}
							},
							{
								"patchline": {
									"source": [
										"obj-207",
										0
									],
									"destination": [
										"obj-209",
										0
									],
									"midpoints": [
										29.0,
										287.0,
										15.0,
										287.0,
										15.0,
										299.0,
										15.0,
										299.0
									]
								}
							}
						]
					},
					"patching_rect": [
						255.0,
						40.0,
						65.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "wrong-tab",
					"id": "obj-231"
				}
			},
			{
				"box": {
					"maxclass": "newobj",
					"text": "p details",
					"numinlets": 0,
					"numoutlets": 0,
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
						"showontab": 1,
						"boxes": [
							{
								"box": {
									"maxclass": "comment",
									"text": "The pitch of a model",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-213"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "A step moves a mass by position Verlet, x <- 2x - x_prev + F/M. A mass M on a spring K to a fixed point so rings at w radians a sample where cos(w) = 1 - K/(2M): f = w sr / 2pi at the sample rate sr. A string of n masses between two fixed ends, every link K, has its modes k = 1 to n at cos(w_k) = 1 - (2K/M) sin^2(k pi / (2(n + 1))), below the harmonics of the first. Two steps a sample double every frequency.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										36.0,
										430,
										112.0
									],
									"linecount": 7,
									"id": "obj-214"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Exactly the control object",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										160.0,
										430,
										22.0
									],
									"id": "obj-215"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "S samples are S bangs of [velk3D] with the drives' samples sent as posX and forceX before each, bit for bit, at any vector size and sample rate: a force drive adds to the force (onto the 0 a step leaves: the force itself), a position drive places as posX does, inside the limits. Every message of [velk3D] works the same, with the same answers on the same two message outlets, which come after the signal outlets.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										186.0,
										430,
										112.0
									],
									"linecount": 7,
									"id": "obj-216"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Max's samples",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										310.0,
										430,
										22.0
									],
									"id": "obj-217"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "MSP hands 64-bit samples; the model computes in 32-bit floats: each sample of an inlet is rounded to the nearest float as a drive reads it, and every value a tap writes is exact in 64 bits. A tap of an Id sums its members in the order of their numbers.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										15.0,
										336.0,
										430,
										82.0
									],
									"linecount": 5,
									"id": "obj-218"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The audio thread",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										10.0,
										430,
										22.0
									],
									"id": "obj-219"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "The model steps on MSP's audio thread while messages come from the main and scheduler threads. A block never waits for a message: it steps only if no message is being handled in the object as it begins, and else every signal outlet keeps its last value for that block, and the block's samples at the inlets act on nothing (the model pauses for one vector). No message sees a block half done; messages that answer several times (get, infosL) may see blocks pass between two answers, save and the list outputs are one moment. A big model (from about 16k links and masses) steps on the audio thread alone.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										36.0,
										430,
										172.0
									],
									"linecount": 11,
									"id": "obj-220"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "Inlets and outlets",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										220.0,
										430,
										22.0
									],
									"id": "obj-221"
								}
							},
							{
								"box": {
									"maxclass": "comment",
									"text": "[velk3D~ 2 4] has 2 signal inlets and 4 signal outlets (1 and 1 by default, inlets 1 to 64, outlets 0 to 64). The left inlet takes every message and signal 1. Unlike Pd, where a number alone at the left inlet is signal 1 where none is connected, a number alone here is a message the object does not know: use [sig~]. In messages, inlets and outlets count from 1, as axes do. DSP off: no step; bang steps once.",
									"numinlets": 1,
									"numoutlets": 0,
									"patching_rect": [
										480.0,
										246.0,
										430,
										112.0
									],
									"linecount": 7,
									"id": "obj-222"
								}
							}
						],
						"lines": []
					},
					"patching_rect": [
						375.0,
						40.0,
						79.0,
						22.0
					],
					"saved_object_attributes": {
						"description": "",
						"digest": "",
						"globalpatchername": "",
						"tags": ""
					},
					"varname": "details-tab",
					"id": "obj-232"
				}
			}
		],
		"lines": [],
		"showrootpatcherontab": 0,
		"showontab": 0
	}
}
